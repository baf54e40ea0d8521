// Linked into the fuzz targets that reach Qt's libraries. Those are built
// without frame pointers: AddressSanitizer's own default, the frame-pointer
// unwinder, reads their frames as a new call stack at nearly every
// allocation and keeps each one for good, so that such a target's memory
// grows for as long as it runs (fuzz_application_title: 455 to 790 MB in
// 8 M runs, falling from 87 k to 66 k runs a second). The slow unwinder
// reads the stacks as they are; ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
