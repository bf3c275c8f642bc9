#pragma once
// libplatform is one shared copy in the process; everything it offers is visible.
#define PLATFORM_API __attribute__((visibility("default")))
