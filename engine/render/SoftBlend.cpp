// CPU blending: two pixels at a time in 16-bit lanes with SSE2 where the machine has it, one at a time otherwise.
#include "engine/render/SoftBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded to the nearest, exact for 0 <= x <= 255 * 255.
constexpr uint32_t Div255(uint32_t x) {
    // Adding 128 turns truncation into rounding, and adding x >> 8 corrects the shift by 256 into
    // a division by 255: for 20000, 20128 + 78 = 20206, and 20206 >> 8 = 78 (20000 / 255 is
    // 78.43).
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The pixels of `area` inside `clip` and the target; empty when none.
PixelRect Visible(const PixelRows& target, PixelRect area, PixelRect clip) {
    // Cutting to the target last keeps a non-empty result's coordinates at 0 or more, which the
    // callers need when they cast them to size_t for row offsets.
    return PixelRect::Intersect(PixelRect::Intersect(area, clip), {0, 0, target.width, target.height});
}

#if defined(__SSE2__)
inline __m128i Div255(__m128i x) {
    // The largest input, 65025, grows to 65153 and then 65407, so no unsigned 16-bit lane wraps.
    // The shifts must be logical, because lanes above 32767 would count as negative in an
    // arithmetic one.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha word copied to its four lanes.
inline __m128i SpreadAlpha(__m128i v) {
    // Needs alpha in word 3 of each pixel, the order that unpacking blue, green, red, alpha bytes
    // gives.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

} // namespace

void BlendFill(PixelRows target, PixelRect area, PixelRect clip, Rgba8 color) {
    PixelRect v = Visible(target, area, clip);
    if (v.Empty() || color.a == 0) return;
    const uint32_t a = color.a, keep = 255 - a;
    // Premultiplied source per byte (blue, green, red, alpha), the alpha byte counting as a full 255 of itself.
    const uint32_t source[4] = {color.b * a, color.g * a, color.r * a, 255 * a};
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint8_t* p = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) +
                     static_cast<size_t>(v.x) * 4;
        int n = v.w;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // The arguments run from the highest lane down, so source[0] lands in the blue lane of
        // both pixels. The casts to short keep the 16 bits, which the lane arithmetic treats as
        // unsigned.
        const __m128i src = _mm_set_epi16(static_cast<short>(source[3]), static_cast<short>(source[2]),
                                          static_cast<short>(source[1]), static_cast<short>(source[0]),
                                          static_cast<short>(source[3]), static_cast<short>(source[2]),
                                          static_cast<short>(source[1]), static_cast<short>(source[0]));
        const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
        // Loads and stores are the unaligned kind, since a clipped row may start at any pixel.
        for (; n >= 4; n -= 4, p += 16) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The sum is at most 255 * a + 255 * (255 - a) = 65025, so the low half of the product
            // is enough. Blue 200 at alpha 128 over 100 gives 25600 + 12700 = 38300, which becomes
            // 150.
            __m128i lo = Div255(_mm_add_epi16(src, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k)));
            __m128i hi = Div255(_mm_add_epi16(src, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        // Takes the up to three pixels left over, or the whole row without SSE2, with the same
        // rounding, so both paths give equal bytes.
        for (; n > 0; --n, p += 4)
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(Div255(source[c] + p[c] * keep));
    }
}

void BlendImage(PixelRows target, int x, int y, const PixelRows& image, PixelRect clip, Rgba8 mod) {
    // `x` and `y` may be negative: at x = -5 the visible part can start at column 0, and the
    // source pointer below then starts 5 pixels into the image row.
    PixelRect v = Visible(target, {x, y, image.width, image.height}, clip);
    if (v.Empty() || mod.a == 0) return;
    const uint32_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    // Multiplying by 255 and dividing by 255 returns the same value, so skipping the modulation
    // changes no pixel.
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    for (int row = v.y; row < v.y + v.h; ++row) {
        uint8_t* p = target.pixels + static_cast<size_t>(row) * static_cast<size_t>(target.pitch) +
                     static_cast<size_t>(v.x) * 4;
        const uint8_t* s = image.pixels + static_cast<size_t>(row - y) * static_cast<size_t>(image.pitch) +
                           static_cast<size_t>(v.x - x) * 4;
        int n = v.w;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i mods = _mm_set_epi16(static_cast<short>(m[3]), static_cast<short>(m[2]),
                                           static_cast<short>(m[1]), static_cast<short>(m[0]),
                                           static_cast<short>(m[3]), static_cast<short>(m[2]),
                                           static_cast<short>(m[1]), static_cast<short>(m[0]));
        // Lanes of the colour channels take the source alpha as their factor, the alpha lane 255.
        const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        auto two = [&](__m128i sw, __m128i dw) {
            if (!plain) sw = Div255(_mm_mullo_epi16(sw, mods));
            // Taken after the modulation, so `mod.a` also scales how much of the target is kept.
            __m128i a = SpreadAlpha(sw);
            __m128i factor = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(sw, factor), _mm_mullo_epi16(dw, _mm_sub_epi16(full, a)));
            return Div255(sum);
        };
        for (; n >= 4; n -= 4, p += 16, s += 16) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            // Runs of fully transparent pixels (the space around glyphs) leave the target as it is.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero)) == 0xFFFF) continue;
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i lo = two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(d, zero));
            __m128i hi = two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; n > 0; --n, p += 4, s += 4) {
            uint32_t sc[4];
            for (int c = 0; c < 4; ++c) sc[c] = plain ? s[c] : Div255(s[c] * m[c]);
            const uint32_t a = sc[3], keep = 255 - a;
            // Modulation can round a small alpha to zero: 1 * 100 / 255 gives 0. Blending would
            // then return the target's own bytes, so the skip agrees with the vector path.
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Div255(sc[c] * a + p[c] * keep));
            // Alpha uses 255 as its factor rather than `a`, so an opaque target stays opaque: with
            // a = 128, 32640 + 255 * 127 = 65025, giving 255.
            p[3] = static_cast<uint8_t>(Div255(255 * a + p[3] * keep));
        }
    }
}

} // namespace engine
