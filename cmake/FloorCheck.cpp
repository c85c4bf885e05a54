// The entry point of a floor's link check: the floor's objects are linked whole beside it, so the link fails when
// one of them calls into a floor above.
int main() { return 0; }
