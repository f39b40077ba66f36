#pragma once
// A small window that says which demo program runs and with which command line; it closes
// by itself after a few seconds, or when clicked.

// Runs the window's message loop; returns the process's exit code.
int RuleazaFereastraDemo(const wchar_t* nume);
