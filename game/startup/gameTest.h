#pragma once
// The test scenario: a fixed collection of objects of several colours on the current
// location, so that moving, loading, fighting and building can be tried at once.

namespace modMain {

// Places the 54 objects of the test scenario on Planeten(iAktuellerOrt).
void GameTest();

} // namespace modMain
