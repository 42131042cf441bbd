// The program of the heap tests counts every allocation of its thread: the replacements of the
// global operator new and delete live here, once.
#include "support/heap_counter.hpp"
