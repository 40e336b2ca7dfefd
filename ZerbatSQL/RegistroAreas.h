#pragma once
// Every area's windows (by class name), menu commands and behaviour by form
// code, registered in one call: by the start-up, and by the benches and the
// suites that drive the real program, so they all see the same program.
void RegistrarAreas();
