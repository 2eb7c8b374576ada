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

// The number of statements holding more than blanks and comments.
VELMORA_PLATFORM_EXPORT std::size_t countStatements(std::string_view sql, SqlDialect dialect);

}  // namespace velmora::platform
