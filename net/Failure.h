#pragma once

namespace net {

/// Why a connection, a request or a download failed, for an owner that tells a person.
/// `code` carries the system's error number for the kinds that have one, and the status
/// for HttpStatus.
struct Failure {
    enum class Kind {
        None,
        BadUrl,            // not http://host[:port]/path, a port outside 1 to 65535, or too long
        NoSuchHost,        // the host name does not resolve (or is no IPv4 address)
        ConnectFailed,     // code: errno (ECONNREFUSED, ETIMEDOUT after the connect time-out ...)
        HttpStatus,        // code: the status, neither 200 nor 206
        BadResponse,       // the response cannot be read
        DifferentLengths,  // the response gives two different body lengths
        TooLarge,          // the body or the file is 2 GiB or longer: its length is no int
        FileCreate,        // code: errno; the temporary file cannot be made
        FileWrite,         // code: errno; writing the temporary file failed
        FileRename,        // code: errno; the finished file cannot take its name
    };

    Kind kind = Kind::None;
    int code = 0;
};

}  // namespace net
