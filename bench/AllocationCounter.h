#pragma once
// Counts every heap allocation of the program, C and C++ alike (Detour, Bullet and the standard library
// all come through malloc), by standing in for glibc's malloc family. Include it in exactly one source
// file of a benchmark executable.
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace bench {
// Allocations so far; read it before and after the work to be measured. Main thread only.
inline uint64_t allocations = 0;
}  // namespace bench

extern "C" {
void* malloc(size_t size) {
    ++bench::allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    ++bench::allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    ++bench::allocations;
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    ++bench::allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    ++bench::allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    ++bench::allocations;
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
