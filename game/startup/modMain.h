#pragma once
// The program's entry: the start-up sequence that runs before the event loop.
namespace modMain {
void main();
}
