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

// What the spooler wrote for the last printed document: the PDF file and
// the PNG pages beside it.
inline void ShowPrintedFiles(FILE* out) {
    auto docs = win16test::PrintedDocuments();
    if (docs.empty()) return;
    const auto& d = docs.back();
    std::fprintf(out, "  the job \"%s\" on %s: %zu pages in %s\n", d.title.c_str(), d.port.c_str(),
                 d.pages.size(), d.file.c_str());
    if (!d.pngs.empty())
        std::fprintf(out, "  and as PNG pages %s ... %s\n", d.pngs.front().c_str(),
                     d.pngs.back().c_str());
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
