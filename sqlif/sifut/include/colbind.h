// A driver's table of the columns bound on one statement: the caller's
// length cells in the order of binding, and a receptor field for each
// column whose value the driver converts after a fetch.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <nscoll.h>
#include <umberobj.h>

// What a converted column delivers to: the caller's field and the driver's
// intermediate buffer for the column.
struct TReceptorField {
    UINT nCol;
    LPSTR lpField;
    LPSTR lpBindBuffer;
};

class TColBind : public TUmberObject {
public:
    // Status 1 when a collection cannot be created.
    TColBind(LPVOID hstmt, int16_t FAR& status);
    // The receptor fields go with the table; the length cells and buffers
    // they point to belong to others.
    ~TColBind() override;
    TColBind(const TColBind&) = delete;
    TColBind& operator=(const TColBind&) = delete;

    // The n-th call stands for column n; the column number is not kept.
    // 0, or 1 when memory runs out.
    int16_t Add(UINT nCol, LONG FAR* plLength);
    // The length cell of a column from 1 to the number of Add calls;
    // -9 (and null) for a column never added.
    int16_t Get(UINT nCol, LONG FAR* FAR* pplLength);
    // 0, or 1 when the record cannot be allocated (nothing is appended).
    int16_t AddReceptorField(UINT nCol, LPSTR lpField, LPSTR lpBindBuffer);
    // The receptor field at a 0-based position; 1 when there is none.
    int16_t GetReceptorField(UINT nIndex, UINT FAR* pnCol, LPSTR FAR* plpField,
                             LPSTR FAR* plpBindBuffer);

    SMARTHEAP_CLASS_NEW

    LPVOID hstmt;              // the statement served; drivers find the table by it
    TNSCollection* pLengths;   // LONG* cells
    TNSCollection* pReceptors; // TReceptorField*
};
