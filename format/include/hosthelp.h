// Helpers the host program calls: temporary files, the record limit, texts
// for DOS file errors, and the rewriting of a format text's hours.
#pragma once

#include <windows.h>

// Writes the path of a new temporary file into buffer, zero-filled to its
// size, and answers buffer.  The file is made, empty and for its owner
// alone, so that no one else can take the name; buffer is left empty when
// no such file could be made or the path does not fit.
LPSTR FAR PASCAL GetTempFile(LPSTR buffer, WORD size);

// The record limit in the host data block; SetRecordLimit answers 0, or -1
// when the host has no data block.  GetRecordLimit answers 0 then.
int16_t FAR PASCAL SetRecordLimit(int32_t limit);
int32_t FAR PASCAL GetRecordLimit();

// The host string that describes a DOS error code.
WORD FAR PASCAL MapDOSFileError(WORD code);

// Copies source to target, doubling every h or H outside quotes that is not
// followed by another; target must hold twice the source.
void FAR PASCAL FixRURFormat(LPCSTR source, LPSTR target);
