// The floor of a C++ program's start: a statically linked program that does
// nothing, built like the kernel (C++ runtime and all). Not a test.
int main() { return 0; }
