// A library with only OE_Init: the binding must refuse it.
extern "C" __attribute__((visibility("default"))) int OE_Init(int, int) { return 0; }
