// Sanitizer builds only: the browser engine's own sized deletes go unchecked.
//
// Debian's QtWebEngineCore 6.4 deletes one of Chromium's objects inside
// ~WebContentsAdapter with a size other than the one it was allocated with,
// so AddressSanitizer reports new-delete-type-mismatch whenever a page is
// deleted, every frame in libQt6WebEngineCore (a program that only loads and
// deletes a QWebEnginePage shows it too). This AddressSanitizer has no
// suppression for that report, and its switch would silence ours as well, so
// a sized delete called from that library is passed on unsized; every other
// keeps its check.

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

std::uintptr_t engineBegin = 0;
std::uintptr_t engineEnd = 0;

using SizedDelete = void (*)(void *, std::size_t) noexcept;
SizedDelete sanitizerDelete = nullptr;

int findEngine(dl_phdr_info *info, std::size_t, void *)
{
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libQt6WebEngineCore.so"))
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X)) {
            engineBegin = info->dlpi_addr + segment.p_vaddr;
            engineEnd = engineBegin + segment.p_memsz;
        }
    }
    return 1;
}

// The engine is linked, not loaded later: it is in place before main.
__attribute__((constructor)) void findEngineCode()
{
    sanitizerDelete = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    dl_iterate_phdr(findEngine, nullptr);
}

} // namespace

// Weak: a test that counts allocations with deletes of its own keeps them.
__attribute__((weak)) void operator delete(void *pointer, std::size_t size) noexcept
{
    const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    if (!sanitizerDelete || (caller >= engineBegin && caller < engineEnd))
        ::operator delete(pointer);
    else
        sanitizerDelete(pointer, size);
}
