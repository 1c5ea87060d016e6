// CInflateAhead: inflates one open ZIP entry on a thread of its own, a bounded number of
// pieces ahead of the reader's caller, so that what the caller does with the entry (showing
// it, creating its file, writing the pieces) overlaps the inflate.
#pragma once

#include <memory>

#include <minizip/unzip.h>

#include "framework/Types.h"

class CInflateAhead {
public:
    // At most this many pieces are inflated and not yet handed back.
    static constexpr int kPiecesAhead = 64;

    explicit CInflateAhead(int pieceSize);
    CInflateAhead(const CInflateAhead&) = delete;
    CInflateAhead& operator=(const CInflateAhead&) = delete;
    ~CInflateAhead();

    // Starts inflating size bytes of the entry open on handle; from here to Finish only
    // this object touches the handle. FALSE when no thread or memory could be had: then
    // nothing was started and the caller reads the entry itself.
    BOOL Start(unzFile handle, int size);
    // The next piece in order, waiting for it; FALSE when none follows (end or failure).
    // It stays valid until Release.
    BOOL Next(const BYTE** data, int* length);
    void Release();
    // Stops the thread, early or after the last piece; TRUE when every byte was inflated.
    // The entry stays open.
    BOOL Finish();

private:
    struct CShared;
    const int m_nPieceSize;
    std::unique_ptr<CShared> m_pShared;
};
