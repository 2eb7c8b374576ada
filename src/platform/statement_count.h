#pragma once
// How many SQL statements a query text holds, counted on the client before anything reaches a
// server: a driver that runs several statements of one text (psqlODBC, a MySQL connection with
// multi-statements) would otherwise run a second statement the user never meant to print, or one
// that undoes the read-only transaction ("SELECT 1; COMMIT; SET ...; DELETE ...").
//
// The count splits at ';' outside quoted text and comments. Where dialects lex the same text
// differently (a backslash in '...' escapes or not, depending on a server setting; /* */ nests in
// PostgreSQL only), the text is lexed each way the server might and the largest count is taken,
// so that a second statement the server would see is never missed.
#include <Velmora/velmora_platform_export.h>

#include <cstddef>
#include <string_view>

namespace velmora::platform {

enum class SqlDialect {
    PostgreSQL,  // '...', E'...', "...", $tag$...$tag$, -- and nested /* */ comments
    MySQL,       // '...' and "..." with backslash escapes, `...`, #, "-- " and /* */ (/*! */ is code)
    Any,         // a server of unknown kind: every way above
};

// Whether a backslash in '...' escapes the next character: PostgreSQL's
// standard_conforming_strings off, MySQL without NO_BACKSLASH_ESCAPES.
enum class Backslashes { Unknown, Escape, Literal };

// The number of statements holding more than blanks and comments; with Backslashes::Unknown the
// larger count of both ways.
VELMORA_PLATFORM_EXPORT std::size_t countStatements(std::string_view sql, SqlDialect dialect,
                                                     Backslashes backslashes = Backslashes::Unknown);

}  // namespace velmora::platform
