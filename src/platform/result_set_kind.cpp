/*
 * Reduces a QObject to a short kind text; qobject_cast yields null both for no object and for
 * another class, so one test covers both.
 */
#include <Velmora/platform/result_set_kind.h>

#include <Velmora/platform/resultset.h>

namespace velmora::platform {

QString resultSetKind(const QObject* object) {
    const auto* set = qobject_cast<const ResultSet*>(object);
    if (!set) return {};
    return set->kind() == ResultSet::Kind::Rdo ? QStringLiteral("RDO") : QStringLiteral("DAO");
}

}  // namespace velmora::platform
