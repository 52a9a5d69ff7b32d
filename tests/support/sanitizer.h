// Whether this build runs under AddressSanitizer, whose runtime brings an
// operator new of its own and reads its options and leaks through /proc.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define GLY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLY_UNDER_ASAN 1
#endif
#endif
#ifndef GLY_UNDER_ASAN
#define GLY_UNDER_ASAN 0
#endif
