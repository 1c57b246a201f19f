#pragma once

namespace net {

// Conversions between GB2312 (as code page 936 has it), UCS-2 and UTF-8. Inputs
// are NUL-terminated and never read past their terminator; results are written
// NUL-terminated into the caller's room, and nothing allocates. The text-to-text
// conversions may also write into the room past the terminator. Room the caller
// gives (n = input length without the terminator):
//   to UCS-2: n + 1 units;  GB2312 to UTF-8: n * 3 / 2 + 1 bytes;  UTF-8 to GB2312: n + 1 bytes.
// A sequence cut short by the end of the text (a lone GB2312 lead byte, a UTF-8
// lead without its continuation bytes) ends the conversion.

/// Converts GB2312 text to UCS-2 in out; a two-byte code outside the table gives
/// U+3000. Returns the number of units written before the terminator.
int gb_2_uc(const char* gb, unsigned short* out);

/// Converts UCS-2 text to GB2312 in out; a character outside GB2312 gives A1 A1.
/// Returns the number of bytes written before the terminator.
int uc_2_gb(const unsigned short* uc, char* out);

/// Converts UTF-8 text (characters of up to three bytes, continuation bytes not
/// checked) to UCS-2 in out. Returns the number of units written before the terminator.
int utf8_2_unicode(const char* utf8, unsigned short* out);

/// Converts UCS-2 text to UTF-8 in out (room: three bytes per unit plus one).
/// Returns the number of bytes written before the terminator.
int unicode_2_utf8(const unsigned short* uc, char* out);

/// Converts UTF-8 text to GB2312 in out; returns out.
char* utf8_2_gb(const char* utf8, char* out);

/// Converts GB2312 text to UTF-8 in out; returns out.
char* gb_2_utf8(const char* gb, char* out);

/// Converts GB2312 text to UTF-8 in out, stopping before the first character that
/// would not fit into room bytes with the terminator (room >= 1); returns out.
char* gbToUtf8Within(const char* gb, char* out, int room);

/// Returns the number of characters of a UTF-8 text, as utf8_2_unicode counts them.
int utf8_char_len(const char* utf8);

}  // namespace net
