// Holds the bytes of what the program writes for real projects: the saved project and its
// exported site for the sample site, the rich project of every item kind, the wizard's
// default site and the installed example and template. A change that moves or renames
// code must leave every one of these files as it was; a failure names the file that
// changed (or appeared, or went missing).
//
// When the output changes on purpose, refresh the table: run
//     TESSEL_PRINT_DIGESTS=1 tests/document/test_output_digests | grep '^{"'
// from the build folder; it prints the whole table as C++ rows to paste over kDigests
// below. Read the diff of the generated files first: the table only says that they changed.
// The pictures among the files are drawn with the machine's fonts, so the table belongs to
// the build machine's font set (data/fonts.conf and the Debian fonts it names).
#include "app/Samples.h"
#include "DocTestSupport.h"
#include "document/Generate.h"
#include "GenerateTestSupport.h"
#include "document/KJDoc.h"
#include "document/WizardState.h"
#include "model/PublishContext.h"
#include "model/SiteObject.h"
#include "model/TextStyle.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Relative path ("<project>/project.kjproj", "<project>/site/...") to SHA-256 in hex.
using DigestMap = std::map<std::string, std::string>;

struct DigestRow {
    const char* path;
    const char* sha256;
};

// clang-format off
const DigestRow kDigests[] = {
    {"every-item-kind/project.kjproj", "0486f035f4a7883c847ab48ea4f5b15ebcda42e1f95a5559bb77a6ffbd5ffe20"},
    {"every-item-kind/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"every-item-kind/site/docs/about_us.php", "2758d2fa5abaf55bcf4d4cba35bbb3209ac51e44b119b3a5b33c09ecacb36fbe"},
    {"every-item-kind/site/docs/img26.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img28.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img31.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"every-item-kind/site/docs/img36.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"every-item-kind/site/docs/img44.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img47.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"every-item-kind/site/docs/img53.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"every-item-kind/site/index.php", "0cafa56dd7bd7338121053a8fdf4165ef5f7cc41e4675c9dd4aa305ba6818494"},
    {"every-item-kind/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"every-item-kind/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"every-item-kind/site/styles.css", "18954658ba99e36c49dbbe450ea60869c344a79ef38fdcf443b2a283108362e7"},
    {"example-tutorial/project.kjproj", "07d45a3a5df9d16b4b34214a630b035312e7ad12ed609e0f1cb0bf2ccbc793c6"},
    {"example-tutorial/site/getting_started.php", "971c8e5f5c66988b817fffe3a8521fa2fce1c9dd710feed7c27ad40b321295b0"},
    {"example-tutorial/site/index.php", "6646310273a7251d38694284772e40547f16dd3907497768783747d76530daeb"},
    {"example-tutorial/site/pages_and_items.php", "acc56aa048f6531c7d51a3542234985a8a4e54be519e1d5e9ca6bb9403fe56e3"},
    {"example-tutorial/site/publishing.php", "c808c4027f58e429d62a84a08a372508d8ba4127e8a8344cccb6be9841fbda55"},
    {"example-tutorial/site/styles.css", "18954658ba99e36c49dbbe450ea60869c344a79ef38fdcf443b2a283108362e7"},
    {"sample-site/project.kjproj", "3630f35dd23afcf6c5038ca9acedab71fe95f9678ab6fe555e9fbc49a488f763"},
    {"sample-site/site/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/close.png", "5c27ab8d84b0b749fef63e339f4f73f23041c67b2b9f2c079db4b8bd2f219d42"},
    {"sample-site/site/contact us.html", "8cec56462e5925e2f13890609cabc09e2d3ece3930d6bcdc77ac2ee55e14da4c"},
    {"sample-site/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/docs/about_us.php", "955399f0f64edbf5379d283c33ec6873883d28d6217a048a93e5ee80e9bbe1cb"},
    {"sample-site/site/docs/img26.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/docs/img28.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/docs/img31.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/docs/img36.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/docs/img44.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/docs/img47.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/docs/img53.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/facebooktab.png", "92c95ab18ea228a51abec0820495e9a21bca87287120e5a93dafc9b901037957"},
    {"sample-site/site/firstpicture.png", "d8ff053a42447850384d9cb81c3a6b6416464e42b1611462a8ffbdf5627ad49c"},
    {"sample-site/site/firstpicture_100x70.jpg", "adeeaae70f9db8ffbda112bdb148279664af87dd9639103c561197a5a400997b"},
    {"sample-site/site/firstpicture_100x70_2.jpg", "adeeaae70f9db8ffbda112bdb148279664af87dd9639103c561197a5a400997b"},
    {"sample-site/site/firstpicture_2.png", "d8ff053a42447850384d9cb81c3a6b6416464e42b1611462a8ffbdf5627ad49c"},
    {"sample-site/site/img100.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img102.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img102_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/img105.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/img110.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/img122.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img125.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/img131.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/img147.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img149.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img149_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/img152.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/img157.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/img169.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img172.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/img178.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/index.php", "59ede083478997d5a05aeed34c6c7b1422e4258965301c1aedb14d7da68703ad"},
    {"sample-site/site/jquery.min.js", "03378a725b68b791419d83f47f10ff7ca5819c7d9d1dadba9edd26ef2ce588fd"},
    {"sample-site/site/loading.gif", "44bfbac653737f147d57c416ff57e9838c972ac580b125bd5913e73d8a4b52b8"},
    {"sample-site/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"sample-site/site/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_100x70_2.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_2.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/index.html", "8afbbad49cfb576d57824a995c1c8953c1e4b8b344812e692a9e718e3ef1bb41"},
    {"sample-site/site/shop/offers/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/shop/offers/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/shop/offers/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/shop/offers/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/shop/offers/firstpicture.png", "d8ff053a42447850384d9cb81c3a6b6416464e42b1611462a8ffbdf5627ad49c"},
    {"sample-site/site/shop/offers/firstpicture_100x70.jpg", "adeeaae70f9db8ffbda112bdb148279664af87dd9639103c561197a5a400997b"},
    {"sample-site/site/shop/offers/img194.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/shop/offers/img196.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/shop/offers/img196_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/shop/offers/img199.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/shop/offers/img204.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/shop/offers/img216.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/shop/offers/img219.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/shop/offers/img225.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/shop/offers/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/offers/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/shop/offers/summer.php", "27e406a006c1e6f1bbfec06d25dd99aa3deaa0c5464c4c539a200636b89a3758"},
    {"sample-site/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"sample-site/site/styles.css", "c0045437d0eafcbef9235c600a9fa61b78bf0de652ec12206847d45616113731"},
    {"template-business/project.kjproj", "7dad7a012191053e1e04129e360a418c17ae2d70e37023fb25704abd70f87e49"},
    {"template-business/site/about_us.php", "2eea0b04999676f77753953fbb6724ce6411c255988f4faca19acbb1143a0c7c"},
    {"template-business/site/contact.php", "d383a8e6c483f29cdbc170a6dc8322cde0cfbf26c6d8ea0139f414aab16eb9fd"},
    {"template-business/site/index.php", "2c91f54328c5f05a9beb1c52661d1a6192fcf55e8ff9b69c194c2c25b77742f8"},
    {"template-business/site/services.php", "0ae309f845660fcbedd6ef180effebb87f387024594d54c74647347e435f1323"},
    {"template-business/site/styles.css", "18954658ba99e36c49dbbe450ea60869c344a79ef38fdcf443b2a283108362e7"},
    {"wizard-default/project.kjproj", "7c4d6ac38c1aceee9cda4112250be2c4718b6fe7b86c47d0a42686409f5bd739"},
    {"wizard-default/site/26_255_1_0.png", "a1a0315f4b92818ce351d2dc5f6e7049bc4478fb6f1993b46e6ec52e19731d67"},
    {"wizard-default/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"wizard-default/site/Start.png", "b1f1b126e535a84e7b727a8bc73bc250813c0c791211e547d3f5ebf829561bfb"},
    {"wizard-default/site/Start_over.png", "361259adb474b44dba3a8ffd514787b3608fd9a999e7a7dd9822bfcdb99bbcc5"},
    {"wizard-default/site/abstract.jpg", "39be4161e700cd7414aceb3c30b86d5c151fb2348f54997a8b6eebf1931d123e"},
    {"wizard-default/site/company.php", "a9c1573ea9b0561935651fa21330f5b88f6e132de20c250f602294929c84650c"},
    {"wizard-default/site/contact.php", "b6243a591afd34adca356cb216209e43d35dc22153d46ca0029973b4e2e1f0bc"},
    {"wizard-default/site/delivery.php", "80e678bfb98b3b405f6683eaba4809698bad9ad56892ff623a4ec695c06a9c9a"},
    {"wizard-default/site/driving_directions.php", "dc8f598c2fab0552e6ef85d8131ff9cf5c0287437e37c97ffb753853173c6b5a"},
    {"wizard-default/site/img21.png", "5a1893cc9a3354761ae17fb1ac7b865f1d5370624391196b7f50565715ee1574"},
    {"wizard-default/site/img21_over.png", "e8d4e0d3109c46cf5a52a08a0095c96f363828360f5eea5a9aaacba492fde910"},
    {"wizard-default/site/img25.png", "886539911720837184972c3234d145de7f72e2e1e87602a5057850ec1c14d694"},
    {"wizard-default/site/img25_over.png", "62e26d9f8ec58cc1df1b19ebdf785a785744df2eb89754b6f4d9a0207366a18f"},
    {"wizard-default/site/img29.png", "ea4fe80090cd8abb45bbd57e93ba3d75bf1b88f5257a77a12989ad04adf98025"},
    {"wizard-default/site/img29_over.png", "0def0cf98994caaf8025131ca76d6c8f7df4e5eebed818bd0e806bebac31f7ba"},
    {"wizard-default/site/img33.png", "0c52085707c783dc150e776cda87f21cb77cbea15e1a4aabf52944b1dbff3754"},
    {"wizard-default/site/img33_over.png", "ca26f1e6a766e45e2bf556c8e001fd43e63b754ba54413b60800e48a1ca11f46"},
    {"wizard-default/site/img37.png", "209215d66e4607b241115794a23fb80d4d2a80558718d3577f1313208e042545"},
    {"wizard-default/site/img37_over.png", "e83e2bfa4b513c21ad6b5ffeee085f09eaa0c13844303640e52880f5e6cb8ecf"},
    {"wizard-default/site/img41.png", "1d6c1f17fdd5a23c2a84ea80828e2b20764a3462f09082d3a0cce21f04aa95c5"},
    {"wizard-default/site/img41_over.png", "bed97c762653f97f80aaf7a52c69ae9d9251af82ace87b413581afd54794eb52"},
    {"wizard-default/site/img7.png", "0e8c48a558eec10d816ea272873d5d4f9560f704e4c5421f86f11db35a82ae81"},
    {"wizard-default/site/index.php", "1e0869601582f468f96db0c0b8060c56cdcf16105a10df44366d693e8aced1db"},
    {"wizard-default/site/logo.png", "a037d8bc5a939d24f96b3342a1d4bcdbd0fac952ec2cd83ebbc7dbcdf2d1d956"},
    {"wizard-default/site/more_resources.php", "be45f360057077e68818847596268855f86353b502b7105fc33a2bef5ace7d94"},
    {"wizard-default/site/photo_gallery.php", "513fab229b4502d619842d8a636e5a9e2042c9a2032ebcb440f0a593e233eceb"},
    {"wizard-default/site/price_lists.php", "c86f7b02c94005e8e99150a763d8461ba8a3eeb0590b5ee6122e757de47844ce"},
    {"wizard-default/site/products.php", "f1a0cf84e4077091039eb2054fa7bd0ba2c96e20860d066096bb70c347a36ac3"},
    {"wizard-default/site/resources.php", "01fe2450355a8afe9ccb12b110b5aca0761159831f5312ecc3e776ea2b28af2a"},
    {"wizard-default/site/services.php", "69f312c2075ee9dafcc1c3b0d13b5dbd6f0a3e3a313ac45b7b9bee83575057db"},
    {"wizard-default/site/slogan.png", "610c2a16f2450f56291ff7feb70aabc5af416719024c6c30cee3dfe20e66725f"},
    {"wizard-default/site/special_discounts.php", "21c5ef8a0e14602b78793e1a87a1ca3dae9dc84eb8d8fe96ac01770adaef1593"},
    {"wizard-default/site/start.php", "6ee762e3e90e0c7399ddddf3f777a1e71aad844a99ea0d37b4c983d90334cdc3"},
    {"wizard-default/site/styles.css", "dd1f8b10b05bfffb8c2c493bd5a81530044e688dadd88172760f25a669653d14"},
    {"wizard-default/site/v16x700-ffffff-808080-c0c0c0-d0-e0-t0.png", "6f808fb75768664ec7335ca78d1366083e0237f761f270f7bf32e9d46dfd75d9"},
    {"wizard-default/site/videos.php", "0e0933987f0d557bc22aa29ce3428c3ea7f07a8d3cf12de96ef4d1790b45d562"},
};
// clang-format on

QString SourceFolder();

// The saved project keeps the path its main picture was loaded from, so the wizard's
// folder is reached through a link of the same name in every checkout and build folder.
// Made under a private name and renamed over the link, so two runs at once never see it
// missing.
QString WizardFolderAtAFixedPath()
{
    namespace fs = std::filesystem;
    const fs::path link = "/tmp/tessel-output-digests-wizard";
    const fs::path fresh = link.string() + "." + std::to_string(::getpid());
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_directory_symlink((SourceFolder() + QStringLiteral("/data/wizard")).toStdString(), fresh, error);
    EXPECT_FALSE(error) << error.message();
    fs::rename(fresh, link, error);
    EXPECT_FALSE(error) << error.message();
    return QString::fromStdString(link.string()) + QStringLiteral("/");
}

QString SourceFolder()
{
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
}

std::string Sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// Every file under folder, keyed by prefix + its path relative to folder.
void AddFolderDigests(const QString& folder, const std::string& prefix, DigestMap& out)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[prefix + QDir(folder).relativeFilePath(path).toStdString()] = Sha256(path);
    }
}

// A text style takes a random, time-seeded id when it is made; the fixtures get fixed ones
// so that their saved bytes are the same in every run.
void FixStyleIds(CKJDoc& doc)
{
    doc.m_styles.m_base.m_nId = 1;
    for (int i = 0; i < STYLE_COUNT; ++i)
        doc.m_styles.m_styles[i].m_nId = 2 + i;
}

// Opens the saved project as the user would, exports its whole site beside it and records
// the digests of the project and of every file of the site.
void OpenAndGenerate(const QString& project, const std::string& name, const QString& work, DigestMap& out)
{
    out[name + "/project.kjproj"] = Sha256(project);
    CKJDoc doc;
    doctest::MessageRecorder messages;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(project))) << name;
    gentest::GivePicturesToImages(doc);
    const QString site = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral("-site"));
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(site);
    context.m_nMode = kPublishExport;
    context.m_bUploadAll = 1;
    CString error;
    ASSERT_EQ(GenerateWebsite(doc, context, &error), 1) << name << ": " << error.GetString();
    EXPECT_TRUE(messages.texts.empty()) << name;
    AddFolderDigests(site, name + "/site/", out);
}

// Builds a project in memory from a fixed object counter (serials are part of the bytes),
// saves it and goes on as above.
void BuildAndCheck(const std::string& name, const std::function<void(CKJDoc&)>& build, const QString& work,
                   DigestMap& out)
{
    const QString project = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral(".kjproj"));
    {
        SetObjectCounter(0);
        CKJDoc doc;
        build(doc);
        FixStyleIds(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(project))) << name;
    }
    OpenAndGenerate(project, name, work, out);
}

// The installed example and template as the installer writes them, read back and saved
// again with fixed style ids.
void InstalledAndCheck(const QString& installed, const std::string& name, const QString& work, DigestMap& out)
{
    const QString project = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral(".kjproj"));
    {
        SetObjectCounter(0);
        CKJDoc doc;
        doctest::MessageRecorder messages;
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(installed))) << name;
        FixStyleIds(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(project))) << name;
    }
    OpenAndGenerate(project, name, work, out);
}

DigestMap CurrentDigests(const QString& work)
{
    DigestMap out;
    BuildAndCheck("sample-site", [](CKJDoc& doc) { gentest::BuildSampleSite(doc); }, work, out);
    BuildAndCheck("every-item-kind", [](CKJDoc& doc) { doctest::BuildRichProject(doc); }, work, out);
    BuildAndCheck(
        "wizard-default",
        [](CKJDoc& doc) {
            CWizardState state;
            state.wizardFolder = CString::FromQString(WizardFolderAtAFixedPath());
            doc.ResetToNewSite();
            doc.FreeDocumentContent();
            doc.BuildThemeWebsite(state);
        },
        work, out);
    const QString installed = QDir(work).filePath(QStringLiteral("program"));
    EXPECT_TRUE(WriteSampleProjects(CString::FromQString(installed) + "/"));
    InstalledAndCheck(installed + QStringLiteral("/examples/Tutorial.kjproj"), "example-tutorial", work, out);
    InstalledAndCheck(installed + QStringLiteral("/templates/Business.kjproj"), "template-business", work, out);
    return out;
}

TEST(OutputDigests, SavedProjectsAndGeneratedSitesAreUnchanged)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const DigestMap current = CurrentDigests(work.path());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(current.size(), 5u);

    if (!qgetenv("TESSEL_PRINT_DIGESTS").isEmpty()) {
        for (const auto& [path, sha] : current)
            std::printf("{\"%s\", \"%s\"},\n", path.c_str(), sha.c_str());
        GTEST_SKIP() << "printed the digest table instead of checking it";
    }

    DigestMap expected;
    for (const DigestRow& row : kDigests)
        expected[row.path] = row.sha256;
    for (const auto& [path, sha] : expected) {
        const auto it = current.find(path);
        if (it == current.end())
            ADD_FAILURE() << path << " is no longer written";
        else
            EXPECT_EQ(it->second, sha) << path << " changed";
    }
    for (const auto& [path, sha] : current)
        EXPECT_TRUE(expected.count(path)) << path << " is written but not in the table";
}

// The digests come from the bytes alone: a second build of the same projects in another
// folder gives the same table, so a difference above is a change of output, not noise.
TEST(OutputDigests, TwoRunsGiveTheSameDigests)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const DigestMap a = CurrentDigests(first.path());
    const DigestMap b = CurrentDigests(second.path());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(a, b);
}

} // namespace
