#pragma once

namespace net {

/// Returns c with a to z turned into A to Z; every other character unchanged.
char upCase(char c);

/// Returns a pointer into text at the first case-insensitive match of the
/// NUL-terminated pattern within the first len bytes of text (NUL bytes count as
/// text; text need not be terminated), or null. An empty pattern is never found.
const char* strStrEx(const char* text, int len, const char* pattern);
/// The same search for a writable text; the result points into text.
char* strStrEx(char* text, int len, const char* pattern);

/// Finds start within the first len bytes of text, then end after it, and copies
/// what lies between into out (room: len + 1 bytes) with a NUL; returns 1. When
/// either marker is missing, returns 0 with out empty.
int subStrBetween(const char* text, int len, const char* start, const char* end, char* out);

/// Writes into out (room: strlen(path) + 1) the text after the last "." of path,
/// anywhere in it; empty when path has no ".".
void extractExt(const char* path, char* out);

/// Writes into out (room: strlen(path) + 1) the text after the last "/", else
/// after the last backslash, else the whole path.
void extractFileName(const char* path, char* out);

/// Copies text into out (room: strlen(text) + 1) without its spaces, line feeds
/// and carriage returns, wherever they stand; returns out.
char* trim(const char* text, char* out);

}  // namespace net
