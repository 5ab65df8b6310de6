#include "cupslibrary.h"

#ifdef PLPRINTING_HAVE_CUPS

#include <dlfcn.h>

namespace {
template<typename Function>
bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}
} // namespace

const CupsLibrary &cupsLibrary()
{
    static const CupsLibrary functions = [] {
        CupsLibrary found;
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return found;
        const bool all = resolve(library, "ppdOpenFile", found.ppdOpenFile) &&
                         resolve(library, "ppdFindOption", found.ppdFindOption) &&
                         resolve(library, "ppdClose", found.ppdClose) &&
                         resolve(library, "ppdLastError", found.ppdLastError) &&
                         resolve(library, "cupsGetPPD", found.cupsGetPPD) &&
                         resolve(library, "cupsLastError", found.cupsLastError) &&
                         resolve(library, "cupsLastErrorString", found.cupsLastErrorString) &&
                         resolve(library, "cupsServer", found.cupsServer) &&
                         resolve(library, "ippPort", found.ippPort) &&
                         resolve(library, "cupsEncryption", found.cupsEncryption) &&
                         resolve(library, "httpConnect2", found.httpConnect2) &&
                         resolve(library, "httpSetTimeout", found.httpSetTimeout) &&
                         resolve(library, "httpClose", found.httpClose) &&
                         resolve(library, "ippNewRequest", found.ippNewRequest) &&
                         resolve(library, "ippDelete", found.ippDelete) &&
                         resolve(library, "cupsDoRequest", found.cupsDoRequest) &&
                         resolve(library, "ippAddString", found.ippAddString) &&
                         resolve(library, "ippFindAttribute", found.ippFindAttribute) &&
                         resolve(library, "ippGetInteger", found.ippGetInteger) &&
                         resolve(library, "cupsEncodeOptions2", found.cupsEncodeOptions2) &&
                         resolve(library, "cupsUser", found.cupsUser) &&
                         resolve(library, "httpAssembleURIf", found.httpAssembleURIf) &&
                         resolve(library, "cupsStartDocument", found.cupsStartDocument) &&
                         resolve(library, "cupsWriteRequestData", found.cupsWriteRequestData) &&
                         resolve(library, "httpWrite2", found.httpWrite2) &&
                         resolve(library, "cupsGetResponse", found.cupsGetResponse) &&
                         resolve(library, "ippGetStatusCode", found.ippGetStatusCode) &&
                         resolve(library, "cupsCancelJob2", found.cupsCancelJob2) &&
                         resolve(library, "cupsAddOption", found.cupsAddOption) &&
                         resolve(library, "cupsFreeOptions", found.cupsFreeOptions);
        if (!all)
            return CupsLibrary();
        found.loaded = true;
        return found;
    }();
    return functions;
}

#endif
