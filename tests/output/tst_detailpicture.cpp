/*
 * Checks that the detail form swaps its ingredients for a recipe's photograph and back, and that a
 * form over MyRecipes.mdb keeps its picture button disabled. Each test builds a FormWorld with one
 * recipe row, hands the form a pictures database through FormServices and finds the buttons by
 * objectName. The recipe row has to be there before ShowRecipeDetail(), and after a photo is
 * attached the recipe is shown again before the button is expected.
 */
#include "editor/DetailForm.h"
#include "editor/FormFixture.h"
#include "output/OutputWindows.h"
#include "output/PictureStore.h"
#include "store/Catalog.h"
#include "store/RecipeDatabase.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Does nothing unless ZESTRA_SHOTS is set and not empty. The folder must exist already, because
// QPixmap::save does not create it, and the result of the save has no effect on the test.
static void keepShot(QWidget& window, const char* name)
{
    const QString folder = qEnvironmentVariable("ZESTRA_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// An empty pictures database in the world's install folder.
static store::Connection picturesDatabase(FormWorld& world)
{
    const QString path = world.folder.filePath(QStringLiteral("pictures.mdb"));
    store::createDatabaseFile(path);
    store::Connection pictures = store::Connection::open(path);
    store::Catalog(pictures).createTable(store::photosTableDef());
    return pictures;
}

// The detail form's picture button and its "Ingreds"/"Picture" toggle.
class TestDetailPicture : public QObject
{
    Q_OBJECT

private slots:
    void pictureReplacesTheIngredientsAndBack()
    {
        FormWorld world;
        world.app.picturesAvailable = true;
        editortest::insertRow(world.connection(),
                              {{QStringLiteral("RecipeID"), 12},
                               {QStringLiteral("Category"), QStringLiteral("23")},
                               {QStringLiteral("Title"), QStringLiteral("Plum Tart")},
                               {QStringLiteral("Servings"), 6},
                               {QStringLiteral("Ingredients"), QString()},
                               {QStringLiteral("Directions"), QStringLiteral("!!Bake it.")}});
        // Declared before the form, so that the connection outlives both the form and the
        // OutputWindows that are given its address.
        store::Connection pictures = picturesDatabase(world);

        editor::FormServices services = world.services();
        services.pictures = &pictures;
        editor::DetailForm form(services);
        form.setOutputs(*new output::OutputWindows(&pictures, services.prompter, &form));
        QVERIFY(form.ShowRecipeDetail(12, true));
        auto* display = form.findChild<QPushButton*>(QStringLiteral("cmdPicDisplay"));
        auto* picture = form.findChild<QPushButton*>(QStringLiteral("cmdPicture"));
        auto* image = form.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(display && picture && image);
        // The pictures table has no row for recipe 12 yet, so there is nothing to display;
        // cmdPicture is enabled all the same.
        QVERIFY(!display->isVisible());
        QVERIFY(picture->isEnabled());

        // A picture attached through the shared record set shows the button.
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(120, 30, 90));
        const QString file = world.folder.filePath(QStringLiteral("tart.jpg"));
        QVERIFY(photo.save(file, "JPG"));
        output::PictureRecords records(pictures);
        QCOMPARE(output::attachPicture(records, QStringLiteral("12"), file).outcome,
                 output::AttachOutcome::Attached);
        // isVisible() is true of a button only while its window is on screen too, so the check
        // after this call also needs the form itself to be shown.
        QVERIFY(form.ShowRecipeDetail(12, true));
        QVERIFY(display->isVisible());

        display->click();
        QVERIFY(form.pictureShown());
        QVERIFY(image->isVisible());
        // The caption names what the next click brings, not what is on show: "Ingreds" while the
        // photograph is up, "Picture" once the ingredients are back.
        QCOMPARE(picture->text(), QStringLiteral("Ingreds"));
        QCOMPARE(form.controls().ingredientsFrame->title(), QStringLiteral("Photograph of Recipe"));
        QVERIFY(form.printedRecipe().picture.has_value());
        keepShot(form, "detail-picture");

        picture->click();
        QVERIFY(!form.pictureShown());
        QVERIFY(!image->isVisible());
        QCOMPARE(picture->text(), QStringLiteral("Picture"));
        QCOMPARE(form.controls().ingredientsFrame->title(), QStringLiteral("Ingredients"));
    }

    void myRecipesHasNoPictureControls()
    {
        FormWorld world(QStringLiteral("MyRecipes.mdb"));
        // Pictures are available and a connection is supplied, just as in the other test, where
        // cmdPicture is enabled before a photo exists. The disabled button here thus belongs to
        // the database, not to a missing photo.
        world.app.picturesAvailable = true;
        editortest::insertRow(world.connection(),
                              {{QStringLiteral("RecipeID"), 3},
                               {QStringLiteral("Category"), QStringLiteral("23")},
                               {QStringLiteral("Title"), QStringLiteral("Soup")}});
        store::Connection pictures = picturesDatabase(world);
        editor::FormServices services = world.services();
        services.pictures = &pictures;
        editor::DetailForm form(services);
        form.setOutputs(*new output::OutputWindows(&pictures, services.prompter, &form));
        QVERIFY(form.ShowRecipeDetail(3, true));
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("cmdPicture"))->isEnabled());
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("cmdPicDisplay"))->isVisible());
    }
};

// The Q_OBJECT class is declared in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(TestDetailPicture)
#include "tst_detailpicture.moc"
