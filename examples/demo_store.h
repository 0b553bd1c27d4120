// The sample host's files: the printed pages as PNG images, and a report
// page stored in a picture exchange file and read back.
#pragma once

#include <windows.h>

#include <picture.h>
#include <port.h>
#include <space.h>
#include <win16test.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace demostore {

// The pages of the last printed document as dir/page-N.png; the earlier
// run's pages beyond them are removed.
inline void SavePrintedPages(FILE* out, const std::string& dir) {
    auto docs = win16test::PrintedDocuments();
    size_t n = 0;
    if (!docs.empty()) {
        const size_t d = docs.size() - 1;
        for (; n < docs[d].pages.size(); ++n)
            if (!win16test::SavePrintedPage(d, n, dir + "/page-" + std::to_string(n + 1) + ".png"))
                break;
    }
    for (size_t k = n + 1; std::remove((dir + "/page-" + std::to_string(k) + ".png").c_str()) == 0;
         ++k) {
    }
    std::fprintf(out, "  printed pages: %s/page-1.png ... page-%zu.png\n", dir.c_str(), n);
}

// Writes the page and its space as a picture exchange file and reads it
// back; answers the number of graphics read, or -1.
inline int32_t StoreAndReload(TPicture* page, TGraphSpace* space, const std::string& path) {
    {
        std::filebuf fb;
        if (!fb.open(path, std::ios::out | std::ios::binary | std::ios::trunc)) return -1;
        opstream os(&fb);
        WRITEGSTREAMHEADER(os);
        os << static_cast<TStreamable*>(space) << static_cast<TStreamable*>(page);
        if (!os.good()) return -1;
    }
    std::filebuf fb;
    if (!fb.open(path, std::ios::in | std::ios::binary)) return -1;
    ipstream is(&fb);
    char header[130];
    if (!READGSTREAMHEADER(is, header)) return -1;
    TGraphSpace* s = nullptr;
    TPicture* p = nullptr;
    is >> s >> p;
    std::unique_ptr<TGraphSpace> keepSpace(s);
    std::unique_ptr<TPicture> keepPage(p);
    return is.good() && p ? p->count : -1;
}

} // namespace demostore
