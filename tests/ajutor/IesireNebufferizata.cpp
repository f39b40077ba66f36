// Linked into every test program of the Windows build. The C library buffers standard output
// in full when it is a pipe, and a program that crashes or is killed loses what it had not
// written: unbuffered, its output shows how far it got, and a test that printed nothing at all
// is one that Wine never started (scripts/reia-esecurile-wine.py).
#include <cstdio>

namespace {
const int kNebufferizata = std::setvbuf(stdout, nullptr, _IONBF, 0);
}  // namespace
