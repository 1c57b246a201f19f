#pragma once

namespace net {

/// Why a connection, a request or a download failed, for an owner that tells a person.
/// `code` carries the system's error number for the kinds that have one, and the status
/// for HttpStatus; `detail` the text the kind names, where it names one.
struct Failure {
    enum class Kind {
        None,
        BadUrl,            // not http://host[:port]/path, a port outside 1 to 65535, or too long
        NoSuchHost,        // the host name does not resolve (or is no IPv4 address)
        ConnectFailed,     // code: errno (ECONNREFUSED, ETIMEDOUT after the connect time-out ...)
        HttpStatus,        // code: the status, neither 200 nor 206
        NotHttp,           // the answer does not begin with an HTTP/1.x status line
        HeadTooLong,       // the answer's head does not fit the receive buffer
        BadResponse,       // the response cannot be read
        DifferentLengths,  // the response gives two different body lengths
        UnknownCoding,     // detail: the Transfer-Encoding, which is not "chunked"
        WrongRange,        // a 206 whose Content-Range is not the rest of the file from the byte
                           // asked for
        RangeNotAsked,     // a 206 to a request for the whole resource
        LengthChanged,     // a 206 whose total is not the length the file had so far
        TooManyForwards,   // the interstitial page forwarded more than 5 times in a row
        TooLarge,          // the body or the file is 2 GiB or longer: its length is no int
        FileCreate,        // code: errno; the temporary file cannot be made
        TmpIsLink,         // the temporary file's name is a symbolic link
        TmpNotRegular,     // the temporary file's name is a folder, a device, a pipe ...
        TmpNotOwned,       // the temporary file belongs to another user
        TmpHasLinks,       // the temporary file has other names (hard links) too
        FileWrite,         // code: errno; writing the temporary file failed
        FileRename,        // code: errno; the finished file cannot take its name
    };

    static const int kMaxDetail = 64;

    Kind kind = Kind::None;
    int code = 0;
    char detail[kMaxDetail] = {};
};

}  // namespace net
