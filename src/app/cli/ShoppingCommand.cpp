// zestra-cli shopping ...: the shopping ingredient database under the editor's
// rules, and its export for the Palm.

#include "cli/CommandTable.h"
#include "cli/HandheldSupport.h"

#include "handheld/HandheldMessages.h"
#include "handheld/ShoppingList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// Lists, adds and deletes the ingredients of the shopping database, or creates its import file for
// the Palm. The session supplies the install folder where the database lies and the stored
// password it is opened with. Export is handled before that opening, since it works through the
// session's Palm object; the other actions share the one open database. New entries pass
// Checkfields before they are saved.
int usage()
{
    err() << helpText(*findCommand(QStringLiteral("shopping")));
    return 2;
}

// Gives the name of a rejected field together with its rule, so the refusal in "add" tells the
// user what to correct. None yields an empty string; the caller tests for it first and never asks
// for its name.
QString fieldName(handheld::ShoppingField field)
{
    switch (field) {
    case handheld::ShoppingField::Name: return QStringLiteral("Ingredient (3 characters or more)");
    case handheld::ShoppingField::Aisle: return QStringLiteral("Aisle (at most 2 characters)");
    case handheld::ShoppingField::Price: return QStringLiteral("Price (a number)");
    case handheld::ShoppingField::Type: return QStringLiteral("Liquid/Solid (L or S)");
    case handheld::ShoppingField::Factor: return QStringLiteral("Factor (a number)");
    case handheld::ShoppingField::None: break;
    }
    return {};
}

int runShopping(const Args& args, core::Settings&)
{
    const QString action = args.positional.value(0);
    HandheldSession session;
    // The empty action is caught before the installation check, so a bare "shopping" gives its
    // help even where nothing is installed.
    if (action.isEmpty())
        return usage();
    if (!session.installed())
        return 1;
    // An extra word after "export" falls through, and the database is opened before the usage text
    // appears.
    if (action == QLatin1String("export") && args.positional.size() == 1)
        return handheld::CreateShingredCDI(*session.palm) ? 0 : 1;

    std::optional<handheld::ShoppingDatabase> database = handheld::ShoppingDatabase::open(
        core::joinPath(session.installFolder, handheld::kShoppingFile),
        session.settings.value(core::keys::RecipePassword));
    if (!database) {
        session.prompter.inform(handheld::text::shoppingOpenFailed);
        return 1;
    }
    if (action == QLatin1String("list") && args.positional.size() == 1) {
        QJsonArray rows;
        for (const QString& name : database->names()) {
            // A name whose record isn't found gives a row of default fields instead of ending the
            // listing.
            const handheld::ShoppingFields f = database->find(name).value_or(handheld::ShoppingFields{});
            if (args.has(QStringLiteral("json")))
                rows.append(QJsonObject{{QStringLiteral("name"), f.name},
                                        {QStringLiteral("aisle"), f.aisle},
                                        {QStringLiteral("price"), f.price},
                                        {QStringLiteral("type"), f.type},
                                        {QStringLiteral("factor"), f.factor}});
            else
                out() << f.name << "\t" << f.aisle << "\t" << f.price << "\t" << f.type << "\t"
                      << f.factor << "\n";
        }
        // The JSON rows are collected and printed here as one array, so an empty database still
        // gives a valid document; the plain text rows have already gone out one by one.
        if (args.has(QStringLiteral("json")))
            out() << QJsonDocument(rows).toJson(QJsonDocument::Indented);
        return 0;
    }
    // The count includes the action itself: "add" and a name make 2, and the four optional fields
    // bring it to 6.
    if (action == QLatin1String("add") && args.positional.size() >= 2 &&
        args.positional.size() <= 6) {
        const QStringList p = args.positional;
        // Each field after the name can come as an option or by position, with the positional word
        // as the fallback. "add Flour 7 2.50" takes 7 as the aisle and 2.50 as the price; value()
        // gives an empty string for the missing type and factor.
        handheld::ShoppingFields fields{p.value(1),
                                        args.option(QStringLiteral("aisle"), p.value(2)),
                                        args.option(QStringLiteral("price"), p.value(3)),
                                        args.option(QStringLiteral("type"), p.value(4)),
                                        args.option(QStringLiteral("factor"), p.value(5))};
        // The check comes before save, so a bad field leaves the database unchanged.
        const handheld::ShoppingField failed = handheld::Checkfields(fields);
        if (failed != handheld::ShoppingField::None)
            return refuse(QStringLiteral("Not saved: check the field %1.").arg(fieldName(failed)));
        // A failed save is reported as a name that exists already; the existing entry is not
        // replaced by "add".
        if (!database->save(fields, std::nullopt))
            return refuse(QStringLiteral("Not saved: the ingredient '%1' exists already.")
                              .arg(fields.name));
        out() << fields.name << "\t" << fields.aisle << "\t" << fields.price << "\t"
              << fields.type << "\t" << fields.factor << "\n";
        return 0;
    }
    if (action == QLatin1String("delete") && args.positional.size() == 2) {
        const auto found = database->find(args.positional[1]);
        if (!found)
            return refuse(QStringLiteral("There is no ingredient '%1'.").arg(args.positional[1]));
        // The removal uses the name from the record found, not the word as typed.
        database->remove(found->name);
        return 0;
    }
    // Reached by an unknown action or a wrong number of words, such as "delete" without a name.
    // The installation and the database have been checked by then, so a failure there is reported
    // in place of the usage text.
    return usage();
}

const Registration registered{{
    .name = QStringLiteral("shopping"),
    .summary = QStringLiteral("The shopping-list ingredients and their import file for the Palm"),
    .forms = {QStringLiteral("list [--json]"),
              QStringLiteral("add NAME [AISLE [PRICE [TYPE [FACTOR]]]]"),
              QStringLiteral("add NAME [--aisle A] [--price P] [--type L|S] [--factor F]"),
              QStringLiteral("delete NAME"), QStringLiteral("export")},
    .options = {jsonOption(),
                {QStringLiteral("aisle"), QStringLiteral("A"), QStringLiteral("1 to 99 (99 means Other) or a letter")},
                {QStringLiteral("price"), QStringLiteral("P"), QStringLiteral("the price")},
                {QStringLiteral("type"), QStringLiteral("L|S"), QStringLiteral("L liquid or S solid")},
                {QStringLiteral("factor"), QStringLiteral("F"), QStringLiteral("grams of a cup of the solid ingredient")}},
    .positionals = {{QStringLiteral("ACTION"), QStringLiteral("list, add, delete or export"),
                     {QStringLiteral("list"), QStringLiteral("add"), QStringLiteral("delete"),
                      QStringLiteral("export")}},
                    {QStringLiteral("NAME"), QStringLiteral("the ingredient, then its fields"), {}}},
    .run = runShopping,
}};

} // namespace
} // namespace cli
