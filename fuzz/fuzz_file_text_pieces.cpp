// The piece-by-piece file decoder in all six encoding modes: whatever the sizes of the pieces the
// file arrives in, the text and the file's properties equal those of decoding the whole file at
// once, the decoder holds back only a few bytes between pieces, and the last call uses everything.
#include "FuzzSupport.h"

#include "encoding/uFileText.h"

#include <QHash>

#include <cstring>

namespace {

// Piece sizes from a small generator seeded by the input, so every input meets other cuts: mostly
// a few bytes (cuts inside characters, marks and CR LF pairs), now and then a larger piece.
class TPieceSizes {
public:
    explicit TPieceSizes(size_t seed) : m_state(seed | 1) {}
    qsizetype Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        const quint64 r = m_state;
        return (r & 7) == 0 ? qsizetype(r >> 8) % 4096 + 1 : qsizetype(r >> 8) % 7 + 1;
    }
    bool Coin() { return (Next() & 1) != 0; }

private:
    quint64 m_state;
};

void DecodeInPieces(const QByteArray &bytes, int mode, TPieceSizes &sizes)
{
    const TFileText whole = DecodeFileText(bytes, mode);
    TFileTextDecoder decoder(mode);
    QByteArray text;
    const auto sink = [&text](QByteArrayView piece) { text.append(piece.data(), piece.size()); };
    QByteArray pending; // what the decoder left for the next call, then the next piece
    qsizetype at = 0;
    for (;;) {
        const qsizetype n = std::min(sizes.Next(), bytes.size() - at);
        pending.append(bytes.constData() + at, n);
        at += n;
        // The end comes with the last bytes or, as the loader does it, in a call of its own.
        const bool last = at == bytes.size() && (n == 0 || sizes.Coin());
        const qsizetype used = decoder.Decode(QByteArrayView(pending), last, sink);
        fuzz::Check(used >= 0 && used <= pending.size());
        pending.remove(0, used);
        if (last) {
            fuzz::Check(pending.isEmpty());
            break;
        }
        fuzz::Check(pending.size() <= 8);
    }
    const TFileText &format = decoder.Format();
    fuzz::Check(text == whole.Text);
    fuzz::Check(format.LineBreakStyle == whole.LineBreakStyle);
    fuzz::Check(format.FinalLineBreak == whole.FinalLineBreak);
    fuzz::Check(format.HadBom == whole.HadBom);
    fuzz::Check(format.HasInvalidBytes == whole.HasInvalidBytes);
    fuzz::Check(format.Tail == whole.Tail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TPieceSizes sizes(qHash(bytes));
    for (int mode = 0; mode < EncodingModeCount; ++mode) DecodeInPieces(bytes, mode, sizes);
    return 0;
}
