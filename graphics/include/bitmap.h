// Bitmaps: graphics that hold pixel data.  A bitmap keeps a device-
// independent bitmap (an info block and the bits in moveable global memory)
// with a coordinate space of its own; a device bitmap exists only while a
// port draws into it or draws it.  Bitmaps are read from and written to
// .BMP files, bitmap resources, the clipboard and object streams.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <objstrm.h>

#include "graphic.h"

class TGraphSpace;
class TPalette;

class TLogBitmap : public TGraphic {
public:
    // A pixel space, mode 0, no size yet, no clip rectangle; tc 0 gives a
    // default pen and brush.
    TLogBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TLogBitmap(StreamableInit);
    ~TLogBitmap() override;

    classType isA() const override { return logBitmapClass; }
    const char* nameOf() const override { return "TLogBitmap"; }

    TLogBitmap* Copy() override = 0;
    // The rectangle, normalised and cut to the clip rectangle.
    void GetBoundsRect(TMathRect& r) override;
    void Offset(TPoint* d) override;
    void Scale(int16_t sx, int16_t sy) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void SetPen(TPen* p) override;
    void SetBrush(TBrush* b) override;
    void GetBoundsRegion(TRegion& region) override;
    void Draw(TPort* port) override;

    // Width and height in pixels from the world size.
    virtual void CalcDimensions();
    // Both keep a copy; a null space is ignored, a null clip rectangle
    // removes it.
    virtual void SetSpace(TGraphSpace* s);
    virtual void SetClipRect(TMathRect* r);
    virtual void GetDisplayRect(TMathRect& r);
    virtual void GetPhysicalOffset(TPoint& p);

    void CopyFrom(TLogBitmap* source);

    int16_t mode;        // 1 colour, 0 monochrome in the pen's and brush's colours
    TGraphSpace* space;  // owned
    int32_t width;       // pixels
    int32_t height;      // pixels
    TMathRect* clipRect; // owned, world coordinates; null for none

    SMARTHEAP_CLASS_NEW
};

class TBitmap : public TLogBitmap {
public:
    TBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TBitmap(StreamableInit);
    static TStreamable* build();
    ~TBitmap() override;

    classType isA() const override { return bitmapClass; }
    const char* nameOf() const override { return "TBitmap"; }

    TBitmap* Copy() override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void SetPen(TPen* p) override;
    void SetBrush(TBrush* b) override;
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;
    BOOL AsBitmap(TPort* port, int16_t mode, TBitmap& result) override;

    // The device bitmap, built from the pixel data when needed; 0 without.
    virtual HBITMAP AsDDB(HDC dc);
    // Bytes of the colour table the header describes.
    virtual int32_t ColorTableSize(BITMAPINFO* info);
    virtual void FreeDDB();
    virtual HGLOBAL GetHBits();
    // One colour per colour-table entry, in table order.
    virtual void GetPalette(TPalette& palette);
    // Each takes width, height and bits per pixel and answers the mode.
    virtual int16_t ParseDIBInfo(BITMAPINFOHEADER* header);
    virtual int16_t ParseDDBInfo(BITMAP* bm);
    virtual void SetDIBInfo();
    // Bytes of pixel data; 0 without a usable header.
    virtual int32_t Size();
    // Each answers 1 on success, 0 on failure.
    virtual BOOL SaveBitmapFile(char* path);
    virtual BOOL LoadBitmapFile(char* path, TGraphSpace* s);
    virtual BOOL LoadBitmapResource(const char* name, TGraphSpace* s);
    virtual BOOL LoadBitmapResource(int16_t id, TGraphSpace* s);
    // A memory context drawing into the bitmap; DetachPort keeps what was
    // drawn as pixel data and lets the context go.
    virtual HDC AttachPort();
    virtual void DetachPort(HDC dc);
    // Takes the pixels of a device bitmap that stays with its owner.
    virtual void ConvertClipDDB(HBITMAP bmp, TGraphSpace* s);
    // The device bitmap's pixels become the pixel data.
    virtual void GetDIB(HDC dc);
    virtual void SetMonoColors();

    void CopyFrom(TBitmap* source);
    // Whether info and bits describe pixel data that may be handed to GDI:
    // a header it reads, a colour table inside the block, and bits enough.
    BOOL HasPixels();

    uint16_t bitsPerPixel;
    BITMAPINFO* info; // owned, infoSize bytes
    int32_t infoSize;
    int16_t bTempDDB; // the device bitmap goes after each use
    HBITMAP hDDB;
    HGLOBAL hBits;
    HBITMAP hOldBitmap; // selected in the memory context before hDDB

    SMARTHEAP_CLASS_NEW

private:
    BOOL NewInfo(int32_t size);
    void FreeInfo();
    void FreeBits();
    // The corner from the pixel size in the bitmap's space.
    void CornerFromPixels();
};
