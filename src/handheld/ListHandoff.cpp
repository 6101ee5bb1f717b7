/*
 * Chooses one transfer routine by handheld kind and returns nothing, so the caller does not learn
 * whether the list arrived. countPlusOne goes on unreduced; CreateCDI takes the one off.
 */
#include "handheld/ListHandoff.h"

#include "handheld/PalmSetup.h"
#include "handheld/PocketTransfer.h"

namespace handheld {

void passListToHandheld(core::HandheldKind kind, const PalmContext& context,
                        const QString& listName, int countPlusOne, store::Connection* current)
{
    switch (kind) {
    case core::HandheldKind::PocketPC:
        AddtoTable(context.installFolder, listName, current);
        break;
    case core::HandheldKind::Palm:
        CreateCDI(context, listName, countPlusOne);
        break;
    case core::HandheldKind::Standalone:
        break;
    }
}

} // namespace handheld
