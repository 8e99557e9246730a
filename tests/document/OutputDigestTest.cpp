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
#include <functional>
#include <map>
#include <string>

namespace {

// Relative path ("<project>/project.kjproj", "<project>/site/...") to SHA-256 in hex.
using DigestMap = std::map<std::string, std::string>;

struct DigestRow {
    const char* path;
    const char* sha256;
};

// clang-format off
const DigestRow kDigests[] = {
    {"every-item-kind/project.kjproj", "aae6a5ff7bfafc9411f89f4746952f44de3505316de92b49829675e6b0d3a210"},
    {"every-item-kind/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"every-item-kind/site/docs/about_us.php", "70d2e4e10ad7b0b86c0312db0e767506bd098e4fb048f8e599aaa36d96725d3b"},
    {"every-item-kind/site/docs/img26.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img28.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img31.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"every-item-kind/site/docs/img36.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"every-item-kind/site/docs/img44.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img47.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"every-item-kind/site/docs/img53.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"every-item-kind/site/index.php", "067cd4a3c1bc030bf98aabb9e2c8d32792dae1760f076cd886e7597bb25d5e61"},
    {"every-item-kind/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"every-item-kind/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"every-item-kind/site/styles.css", "cfbf8d5b7b5ef3515545610800eca7d96fa9da8d42aa4ed919cfc4c8cc01c963"},
    {"example-tutorial/project.kjproj", "669920a7eaab3108fba2b6f25671ad4b0940d62761d40ef8ef1a3194995242b0"},
    {"example-tutorial/site/getting_started.php", "4eaff7145e60084d3c2ba1f9edf4b9826c79042a706d9d54adf9fb04b90eac8e"},
    {"example-tutorial/site/index.php", "65f17406e2077c83e870a720dc4ade546b574db6786c69ea997d8e1c1680847b"},
    {"example-tutorial/site/pages_and_items.php", "de8472c41db6134bbf833150e29d492991d4db43e6e6e9eb02b7cbde9ff32f34"},
    {"example-tutorial/site/publishing.php", "591e3fdf44531d2c7bac03687e2cd2d9f1e380cd8b826b378d7ff0bdda29b911"},
    {"example-tutorial/site/styles.css", "cfbf8d5b7b5ef3515545610800eca7d96fa9da8d42aa4ed919cfc4c8cc01c963"},
    {"sample-site/project.kjproj", "d00de3362cc58eaa4a90c99a889b6ee065030453ff6e683d9c04a4b887f18cc3"},
    {"sample-site/site/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/close.png", "5c27ab8d84b0b749fef63e339f4f73f23041c67b2b9f2c079db4b8bd2f219d42"},
    {"sample-site/site/contact us.html", "a0986e0d61b7216a5a4cfe8110f9ab3094e526816a02e6a51225c5537c557da8"},
    {"sample-site/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/docs/about_us.php", "adaf1b9cfab03eb9b9c687b1dadda6dafa6031dfe7b80e6b12a5836e29d0b737"},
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
    {"sample-site/site/index.php", "318600a4431c8e21d36155009c0030d19d69edca64f32c2ef8c280067bf70baf"},
    {"sample-site/site/jquery.min.js", "03378a725b68b791419d83f47f10ff7ca5819c7d9d1dadba9edd26ef2ce588fd"},
    {"sample-site/site/loading.gif", "44bfbac653737f147d57c416ff57e9838c972ac580b125bd5913e73d8a4b52b8"},
    {"sample-site/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"sample-site/site/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_100x70_2.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_2.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/index.html", "c6740110fdda42479e4fee965cb101642879fe35c789b0d6f3963ebbcf0bf9e8"},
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
    {"sample-site/site/shop/offers/summer.php", "0b4367f4252d10dc2477d739ac78ade2296d12245770889ce26aa2ff487d1ed6"},
    {"sample-site/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"sample-site/site/styles.css", "1238ec1a350cd9b2f48795855e2cf60e529b21c0a6e68d81365451cef3681055"},
    {"template-business/project.kjproj", "0ec3c10a2bf2947471599f2c0e75b62eadec362f72d08ed16177c5fb01c86f0e"},
    {"template-business/site/about_us.php", "d829084faeecc3871b22e47df3ac69d09f3fa2926d7bbbe9ad3ccbcb8a59242f"},
    {"template-business/site/contact.php", "8169c333e89232712eac9efc0bd6396dde9730e051d01ef5e1e0c7821fe7e241"},
    {"template-business/site/index.php", "ca93e639712d16f9ee583c2b528741cb4b0bfe93e4602ea49e48fa0ac6cbf06c"},
    {"template-business/site/services.php", "a53ac524bcb0eaf64e7ea07afbe5f01fecfe2f9c395aad2d49cf2e2758c24e66"},
    {"template-business/site/styles.css", "cfbf8d5b7b5ef3515545610800eca7d96fa9da8d42aa4ed919cfc4c8cc01c963"},
    {"wizard-default/project.kjproj", "05b12eb78e0a745b879ce5b82b077356cb3fbb61afe9abb7f2514e62c8dab803"},
    {"wizard-default/site/26_255_1_0.png", "a1a0315f4b92818ce351d2dc5f6e7049bc4478fb6f1993b46e6ec52e19731d67"},
    {"wizard-default/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"wizard-default/site/Start.png", "b1f1b126e535a84e7b727a8bc73bc250813c0c791211e547d3f5ebf829561bfb"},
    {"wizard-default/site/Start_over.png", "361259adb474b44dba3a8ffd514787b3608fd9a999e7a7dd9822bfcdb99bbcc5"},
    {"wizard-default/site/abstract.jpg", "39be4161e700cd7414aceb3c30b86d5c151fb2348f54997a8b6eebf1931d123e"},
    {"wizard-default/site/company.php", "e7c42c9df720a43cfa8593ea498ac7b8caaa88e4893fe5bc9559035c52550126"},
    {"wizard-default/site/contact.php", "b92092e9e25f08ba3fff979d30f91a078a89390bd9543bfe55c978b7bd15daf3"},
    {"wizard-default/site/delivery.php", "4b266a194ecddf3c546929b63d4aeeabe75e8dc1cf8f8c541a30e41d3e832bca"},
    {"wizard-default/site/driving_directions.php", "0adfa97303fd1153008581d92f7ddb19c006dc708bcbc16d5518537b88a41e9b"},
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
    {"wizard-default/site/index.php", "a630a266f2c8b2ee95806ca9428e104012e704b2beab4bc733483975cbc49b68"},
    {"wizard-default/site/logo.png", "a037d8bc5a939d24f96b3342a1d4bcdbd0fac952ec2cd83ebbc7dbcdf2d1d956"},
    {"wizard-default/site/more_resources.php", "d933eb103f2c93c0e4e2dde7f880995077e382425c6c01d871d60f4889346f45"},
    {"wizard-default/site/photo_gallery.php", "1e0b88daf545a16a97d20b61d5b109c1d2a5780c8cce752bc2b4d7c831b5265a"},
    {"wizard-default/site/price_lists.php", "5761904895748c60eecf27bca808541f9033d69ff2655d674869b8fe2e0c5986"},
    {"wizard-default/site/products.php", "0b4696934c7dd446f5edf42dd5fb9f877c97515037b69b15f5b51dc63d0dadfd"},
    {"wizard-default/site/resources.php", "43b8e913a1a30109c7fd00fbd108eebd5db24b008059c542b0947599790e92c4"},
    {"wizard-default/site/services.php", "2f48f199367802357d5dab7ef914356e38e6e64305d1850ad67dd5e3597aa8c3"},
    {"wizard-default/site/slogan.png", "610c2a16f2450f56291ff7feb70aabc5af416719024c6c30cee3dfe20e66725f"},
    {"wizard-default/site/special_discounts.php", "6191e04c092f2d6055fb1ccf2e484e0f422981d1f9831ab1012365855b66fd37"},
    {"wizard-default/site/start.php", "0612bff1bf5015f8a455c0184ff0cff18735969539067cc5f0c2fd57a0ebba78"},
    {"wizard-default/site/styles.css", "521f0a9bc6900e255868d81453dbd7a763bafa4ab313f84a636532547bb07b20"},
    {"wizard-default/site/v16x700-ffffff-808080-c0c0c0-d0-e0-t0.png", "6f808fb75768664ec7335ca78d1366083e0237f761f270f7bf32e9d46dfd75d9"},
    {"wizard-default/site/videos.php", "6e5ce2bbc69a985d56a91ea6d1014f34d8cfa823569b65796e5bd17bc292b332"},
};
// clang-format on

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
            state.wizardFolder = CString::FromQString(SourceFolder() + QStringLiteral("/data/wizard/"));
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
