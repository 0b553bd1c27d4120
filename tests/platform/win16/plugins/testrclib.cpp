// An archive with a resource script of its own, linked into the test program.
int TestRcLibMarker() { return 1; }
