/*
 * Defines the user-visible wording of the Pocket PC, Palm and shopping-list parts as inline
 * constants, so the source files that include the header share one object per text. Many are whole
 * messages or captions, but a few are pieces that the caller has to complete: a prefix that takes
 * a library name, a tail that follows an error number, and two patterns whose %1 is replaced
 * through QString::arg. Edits must keep the joining spaces and markers, because the code that
 * builds the Palm messages adds none.
 */
#pragma once

#include <QString>

// The texts the handheld links show the user, in one place.
namespace handheld::text {

// Pocket PC transfer.
inline const QString resyncNotice = QStringLiteral(
    "Please wait while resyncing takes place. It may take some time\r\n"
    "depending on how many recipes you have in MyRecipes. You will also be prompted \r\n"
    "whether or not to replace the relationship with the one you are now syncing.\r\n"
    "Please click on OK");
inline const QString rapiInitFailed = QStringLiteral("Failure to initialize RAPI");
inline const QString rapiUninitFailed = QStringLiteral("Failure to uninitialize RAPI");
inline const QString noDeviceRegistry = QStringLiteral(
    "Unable to connect to your Pocket PC Registry. Please check that your Pocket PC is connected.");
inline const QString notInstalledOnDevice =
    QStringLiteral("Saporia has not been correctly installed on your Pocket PC");
inline const QString transferring = QStringLiteral("Transferring Recipes.... Please Wait.");
// Begins with a space, so text put in front of it needs no separator of its own.
inline const QString transferErrorLine = QStringLiteral(" Error transferring recipes to PDA");
inline const QString transferErrorAdvice =
    QStringLiteral("Please ensure your Pocket PC is connected and that Saporia is not running.");
inline const QString transferErrorTitle = QStringLiteral("No Recipes could be transferred");
inline const QString syncSoftwareNote = QStringLiteral(
    "Please note that Activesync 3.7.1 is not currently compatible with Saporia. If you are "
    "running this please install any prior version");
inline const QString resyncFinished = QStringLiteral("Resyncing Finished");
inline const QString resyncFinishedTitle = QStringLiteral("Transfer to Pocket PC");

// "Unable to locate or open " + the library's file name.
inline const QString unableToOpen = QStringLiteral("Unable to locate or open ");

// Palm set-up.
inline const QString conduitSetUp = QStringLiteral("The Saporia Conduit has been succesfully set up.");
inline const QString conduitRemoved = QStringLiteral("Saporia Conduit successfully removed");
inline const QString conduitNotRemoved = QStringLiteral("Saporia Conduit was unable to be removed");
// ConfigureConduit shows this under the title cannotContinue when MyRecipes.mdb is not in the
// install folder; it has changed nothing at that point.
inline const QString noMyRecipes = QStringLiteral("MyRecipe Database file doesn't exist! (DSN)");
inline const QString cannotContinue = QStringLiteral("Cannot Continue");
// Shown when HsSetAppStatus returns anything but 0. The conduit step before it still counts as
// done, so the text asks only for a manual restart.
inline const QString hotSyncNotRestarted = QStringLiteral(
    "It has not been possible to automatically restart your HotSync Manager.\r\n"
    "To activate the Saporia conduit please either close down and\r\n"
    " then restart your HotSync manager, or simply re-boot your PC.");
inline const QString noHotSyncUsers = QStringLiteral("No available HotSync users.");
// %1 takes the user library's file name. LoadHotSyncUsers shows it when the file exists but cannot
// be loaded or lacks a needed function.
inline const QString userLibraryError = QStringLiteral("Error with %1 occured");
inline const QString setUpHotSyncUser =
    QStringLiteral("Please set up a HotSync user with the Tools menu option.");
inline const QString noPalmFolder =
    QStringLiteral("Unable to determine location of Palm folder from your registry");
inline const QString hotSyncUserNotFound = QStringLiteral("Hotsync User not Found");
// The leading space separates the text from the result number put in front of it: a result of -2
// reads "-2 error has occurred ...".
inline const QString queueFailed = QStringLiteral(
    " error has occurred whilst trying to setup the HotSync Transfer of the files.");
inline const QString queueFailedTitle = QStringLiteral("Unsuccessful Transfer");
// %1 has to be filled in with arg() before display, or the marker itself would appear in the
// message.
inline const QString welcomeNoUsers = QStringLiteral(
    "No available HotSync users. Are you sure Hotsync is installed?\r\n"
    "Check also that %1 is in your Saporia folder");
inline const QString welcomeNoUsersTitle = QStringLiteral("Saporia unable to Proceed");

// Windows of the Palm set-up.
inline const QString userChoiceCaption = QStringLiteral("Select HotSync User");
inline const QString userChoiceLabel =
    QStringLiteral("Please Select the Palm HotSync user you wish to use.");
inline const QString installCaption = QStringLiteral("Install to Palm device");
inline const QString installLabel = QStringLiteral(
    "Click OK to setup the transfer to your Palm OS device, then press your HotSync button.");
inline const QString welcomeCaption = QStringLiteral("Welcome to Saporia Zestra for Palm OS.");

// Shopping-list ingredients.
inline const QString shoppingOpenFailed = QStringLiteral("Unable to open Ingredient database");
inline const QString shoppingOpenFailedTitle = QStringLiteral("Ingredient Database");
inline const QString shoppingListCaption =
    QStringLiteral("Edit or Create Shopping List Ingredients");
inline const QString shoppingListLabel = QStringLiteral("Click ingredient to edit or delete.");
inline const QString shoppingEditCaption = QStringLiteral("Edit Shopping List Ingredients");

} // namespace handheld::text
