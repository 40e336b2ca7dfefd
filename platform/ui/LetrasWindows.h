#pragma once
// The screens' layouts are measured in twips for the faces Windows draws
// them with. Arial, Times New Roman and Courier New find their
// metric-compatible Liberation faces through the system's own font aliases;
// "MS Sans Serif" (the field titles, lists and masks) has no alias and would
// be drawn in the system's default sans face, a good tenth wider, so its
// captions would be cut where they fit on Windows. The program and the tests
// install the same substitution at start, so a test measures what is drawn.
namespace zbt::ui {

void instalarLetrasWindows();

}  // namespace zbt::ui
