/*
 * Converts between PNG data and RGBA pictures with libpng, working on byte vectors in memory.
 * Decode and Encode give libpng callbacks that move the bytes, and an error raised inside libpng
 * jumps back to the setjmp in the calling function, which then cleans up and fills in the error
 * text. Results are moved to the caller's output only on success. DecodeFile checks the file's
 * size and loads it before decoding, and EncodeFile writes only after encoding has succeeded.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/AtomicFile.h"

namespace engine {

namespace {

// The read position in the caller's bytes, which are borrowed and must outlive the decoding.
struct ReadState {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    // libpng expects exactly length bytes or an error. png_error does not return, so the copy
    // below never runs past the end.
    if (s->offset + length > s->bytes->size()) png_error(png, "the file ends too early");
    std::memcpy(out, s->bytes->data() + s->offset, length);
    s->offset += length;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A memory buffer has nothing to flush, but the function must exist: given none, libpng uses its
// own flush, which treats the io pointer as a FILE.
void Flush(png_structp) {}

// Receives the reason for a failure. The message stays empty until an error occurs, and a longer
// text is cut to fit the 256 bytes.
struct ErrorState {
    char message[256] = {0};
    bool overLimit = false;  // the message says which limit, not what is damaged
};

// Ends the read with a message about a limit the picture exceeds.
[[noreturn]] void RefuseSize(png_structp png, ErrorState& e, const char* format, unsigned long long a,
                             unsigned long long b, unsigned long long c) {
    std::snprintf(e.message, sizeof(e.message), format, a, b, c);
    // Makes Decode report the message as it is, without the "damaged PNG" prefix.
    e.overLimit = true;
    png_longjmp(png, 1);
}

// libpng requires that an error handler does not return, so this one saves the text and jumps to
// the setjmp.
[[noreturn]] void OnError(png_structp png, png_const_charp msg) {
    auto* e = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::snprintf(e->message, sizeof(e->message), "%s", msg);
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on.
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool PngCodec::Decode(const std::vector<std::uint8_t>& bytes, Image& out, std::string& error) {
    // The length is tested first because the signature comparison reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    ErrorState err;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Everything the jump can skip over lives outside this frame's locals.
    Image* result = new Image();
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    ReadState state{&bytes, 0};
    bool ok = false;
    // setjmp gives 0 on the first pass and non-zero when an error jumps back, which skips the
    // block. Either way control reaches the clean-up below. ok is set only after the last libpng
    // call in the block, so a jump finds it still false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &state, ReadBytes);
        png_read_info(png, info);
        png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        // The header's size is checked before anything is allocated for it.
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
            RefuseSize(png, err, "the picture claims %llu x %llu pixels; a side has 1 to %llu", w, h, kMaxSide);
        }
        // A picture of 16384 x 16384 passes the side test but has 268435456 pixels, four times
        // kMaxPixels, and is refused here.
        if (static_cast<std::uint64_t>(w) * h > kMaxPixels) {
            RefuseSize(png, err, "the picture claims %llu x %llu pixels; at most %llu in all", w, h, kMaxPixels);
        }
        // The size of the unpacked data in the file's own format, with one filter byte per row, so
        // it has to be taken before the conversions below change the row size. For 1000 x 1000
        // pixels of 8-bit RGB it is 3001 * 1000 = 3001000 bytes, which needs a file of at least
        // 2908 bytes at 1032 to 1.
        const std::uint64_t rawBytes = (static_cast<std::uint64_t>(png_get_rowbytes(png, info)) + 1) * h;
        if (rawBytes > kMaxDeflateRatio * bytes.size()) {
            RefuseSize(png, err, "the picture claims %llu x %llu pixels, more than its %llu bytes can hold", w, h,
                       bytes.size());
        }
        int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
        // These calls only request conversions; png_read_update_info puts them into effect, so
        // they must all come before it. Together they bring each colour type to four 8-bit
        // channels.
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        // Gives pictures without alpha an opaque fourth byte. Where a tRNS chunk already supplies
        // alpha, libpng adds no filler.
        if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_PALETTE)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // The row size is now that of the converted output. The buffer holds w * 4 bytes per row,
        // so any other size has to stop before the rows are read.
        if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unsupported pixel format");
        result->width = static_cast<int>(w);
        result->height = static_cast<int>(h);
        result->rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        rows->resize(h);
        // Pointing the rows at their places in reverse saves a separate flip: with h = 3, file
        // rows 0, 1 and 2 land in memory rows 2, 1 and 0.
        for (png_uint_32 y = 0; y < h; ++y) {
            // Bottom-up in memory.
            (*rows)[y] = result->rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        }
        png_read_image(png, rows->data());
        png_read_end(png, nullptr);
        ok = true;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (ok) {
        out = std::move(*result);
    } else {
        if (err.overLimit) {
            error = err.message;
        } else {
            error = err.message[0] ? std::string("damaged PNG: ") + err.message : "damaged PNG";
        }
    }
    delete rows;
    delete result;
    return ok;
}

bool PngCodec::DecodeFile(const std::filesystem::path& file, Image& out, std::string& error) {
    std::error_code ec;
    // The size is asked from the file system first, so that an oversized file is refused without
    // being loaded.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read the file (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxFileBytes) {
        error = file.string() + ": the file is too large for a picture (" + std::to_string(size) + " bytes, at most " +
                std::to_string(kMaxFileBytes) + ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the file";
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Decode(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool PngCodec::Encode(const Image& image, std::vector<std::uint8_t>& out, std::string& error) {
    // The row pointers below are computed from width and height, so a buffer of another size would
    // be read outside its bounds.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "bad picture size";
        return false;
    }
    ErrorState err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t>* buffer = new std::vector<std::uint8_t>();
    std::vector<png_const_bytep>* rows = new std::vector<png_const_bytep>(static_cast<std::size_t>(image.height));
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, buffer, WriteBytes, Flush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Reverses the rows again, because the file starts with the top row and memory with the
        // bottom one.
        for (int y = 0; y < image.height; ++y) {
            (*rows)[static_cast<std::size_t>(y)] =
                image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
        }
        png_write_image(png, const_cast<png_bytepp>(rows->data()));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (ok) {
        out = std::move(*buffer);
    } else {
        error = err.message[0] ? std::string("PNG encoding failed: ") + err.message : "PNG encoding failed";
    }
    delete rows;
    delete buffer;
    return ok;
}

bool PngCodec::EncodeFile(const Image& image, const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // A failed encoding returns here, before the file on disk is touched.
    if (!Encode(image, bytes, error)) return false;
    return AtomicFile::Write(file, bytes.data(), bytes.size(), error);
}

}  // namespace engine
