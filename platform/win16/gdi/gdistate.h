// State shared between the GDI topics: devices, device contexts and the
// table of logical objects.
//
// Contexts and objects made before the first win16test::Reset (while the
// libraries a program links run their start-up) live on across every Reset,
// as the libraries keep them for their whole life; those made later belong
// to one test and go with its Reset (LastingTable).
#pragma once

#include <win16test.h>
#include <windows.h>

#include <memory>
#include <string>

#include "../kernel/handles.h"

namespace win16::detail {

using win16test::Device;

// ---- devices (devcaps.cpp) ----

// The current value of one capability of a device; 0 for an unknown index.
int DeviceCap(Device device, int index);
void SetDeviceCap(Device device, int index, int value);

// ---- contexts (dc.cpp) ----

struct Dc {
    Device device = Device::Display;
    bool info = false; // an information context: asked, never drawn on
    std::string driver, name, port;
    HFONT font = 0; // the selected font
};

// The context of a live handle, else null.
Dc* FindDc(HDC hdc);

// ---- logical objects (object.cpp) ----

enum class GdiKind : uint8_t { Pen = 1, Brush, Font, Bitmap, Region, Palette };

// What each kind keeps beyond the common part.
struct GdiData {
    virtual ~GdiData() = default;
};

struct GdiObject {
    GdiKind kind;
    int16_t stock = -1; // the stock index, or -1
    std::unique_ptr<GdiData> data;
};

// The object of a live handle, else null.
GdiObject* FindObject(HGDIOBJ h);

// ---- fonts (font.cpp) ----

// The metrics of font as realised on dc; false when font is no font.
bool FontMetrics(HFONT font, const Dc& dc, TEXTMETRIC& out);
void SetSystemFontMetrics(const TEXTMETRIC& tm);

} // namespace win16::detail
