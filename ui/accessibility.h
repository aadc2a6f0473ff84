#pragma once

// What screen readers are told of the window where Qt's own interfaces say too little or too
// much: the window is a frame, the current page tab is selected and a hidden one is absent,
// value-only check boxes cannot be changed, links can be pressed, and a data label reads out
// its text. Installed once, before the window's controls are made.
void installAccessibleInterfaces();
