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
#include "document/SampleSites.h"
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
    {"every-item-kind/project.kjproj", "84e6d9ff40e8694c0e6bca2fedfb3cf5e2f701dd21dde8a8aa8e9e861d85fd91"},
    {"every-item-kind/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"every-item-kind/site/docs/about_us.php", "1ac715d6fe68717bfa03db897abe7ff107a9a27915745b78a6be55ca61b13ef6"},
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
    {"every-item-kind/site/styles.css", "984f4fe3ee46fc27d7d4a659349c894aaeecdecdd111526079059acc3755fdc4"},
    {"example-tutorial/project.kjproj", "e54f3a42f9539f4ffcb93d91c2a0e3be75236edcee08603297884d832b450ec8"},
    {"example-tutorial/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"example-tutorial/site/form70mailer.php", "42f6f2b29b6464b3a3e168813f69fe0e5142ac33840a6b172f4a3cffaabb7bec"},
    {"example-tutorial/site/forms.php", "3719337e1cc2b932e7e127d39b510d90f60595d55557c0bdc0dea5ef68678f42"},
    {"example-tutorial/site/img32.png", "b7f578faabe5ebd1c1ba6fbc3d5eec72d6a9720ba9e80c8b2a6cecc7f8621b49"},
    {"example-tutorial/site/img34.png", "632d55d56ea7c439db5fee663d350eb7b561fe0e319a20ab2d761c91e443e701"},
    {"example-tutorial/site/img36.png", "9f54eb9e05f2857de8a9b588c7b2c27b4ff04d23855a82ddc71088e936825ad7"},
    {"example-tutorial/site/img53.png", "bbf29cf7b5581aa771b2eecf709e39ea766b8c22ab85e960831249d8b8db4cda"},
    {"example-tutorial/site/img55.png", "ead5cbf973b1c75fae938b93812d8f6a43a5071e51dc7fec7e3863403360a853"},
    {"example-tutorial/site/img57.png", "9b27d36fcfb46b26e8e67fc652ae122ad201d95bd8a6983f964fcf12e36d9e0f"},
    {"example-tutorial/site/index.php", "8ac54c32b437622901eac1647a219cf03041b379137debdef4bf7eaf6a19133b"},
    {"example-tutorial/site/links.php", "931cdf79a92c192505e071ea035c16f1288874c335b4c7ac5e0426cab2a2186d"},
    {"example-tutorial/site/logo.png", "67858ca14621d5db8b52ad356e4b3304dca4aa8443e06215c1050dee96e2051b"},
    {"example-tutorial/site/mountains.jpg", "dd15c6bc07c4dd3ed7e14cc6f438a19f295b10931981236929d30aeaed1a4b62"},
    {"example-tutorial/site/online.jpg", "61940273eeb855022ecdb16bd030e649547981c8c64cfe0b21ee0de4741cd855"},
    {"example-tutorial/site/pictures.php", "f52516c5075d31b62b04369a2253164b504d5960e688381d743fe3d71085c771"},
    {"example-tutorial/site/placing.php", "1b46dcfd872299bda1f24f14203f114ed585e68873867d96efe8059b730fd49e"},
    {"example-tutorial/site/publishing.php", "bb477bfce232ef45c2c73c4dfcb7cc2812cf35808f78eaa37b7f0d8304d9c4a2"},
    {"example-tutorial/site/styles.css", "cfd6aed62678594d93a75b49dae3bbf35d90624be75e022df83bd18e6c7e574c"},
    {"example-tutorial/site/texts.php", "0c06a0e7b4176eec72d615315a17f96e0896a19300729e24362f4fb13e48d746"},
    {"example-tutorial/site/workplace.jpg", "c4ff09a1acaa3bacbde815ce8c636f86e93e1edd6c1907c737fc7461844c25e9"},
    {"sample-site/project.kjproj", "9a02da53f8873ea0e52f744108bac89ade1b59106bea3353375b5ea672a2f04d"},
    {"sample-site/site/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/close.png", "5c27ab8d84b0b749fef63e339f4f73f23041c67b2b9f2c079db4b8bd2f219d42"},
    {"sample-site/site/contact us.html", "909ccb879f5de9297479e63302c4b43f7defdec9da9a1daf7da7d90a29bf7bb2"},
    {"sample-site/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/docs/about_us.php", "6ffb7d41e230c7006b52fb87eead0274d3c9f87471884c9a79828535fb6d3501"},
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
    {"sample-site/site/img102_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/img105.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/img110.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/img122.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img125.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/img131.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/img147.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img149_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/img152.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/img157.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/img169.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/img172.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/img178.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/index.php", "fd3e308bac61d3482f6144c7744e0b24aaeabdc47c7db5db86e911bb6a05aa8b"},
    {"sample-site/site/jquery.min.js", "03378a725b68b791419d83f47f10ff7ca5819c7d9d1dadba9edd26ef2ce588fd"},
    {"sample-site/site/loading.gif", "44bfbac653737f147d57c416ff57e9838c972ac580b125bd5913e73d8a4b52b8"},
    {"sample-site/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"sample-site/site/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_100x70_2.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_2.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/index.html", "c3216f36666fb5ccc06e5c2cccfa2f020cc96cd99f7fa1a3a7c7a694f3382f7d"},
    {"sample-site/site/shop/offers/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/shop/offers/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/shop/offers/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/shop/offers/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/shop/offers/firstpicture.png", "d8ff053a42447850384d9cb81c3a6b6416464e42b1611462a8ffbdf5627ad49c"},
    {"sample-site/site/shop/offers/firstpicture_100x70.jpg", "adeeaae70f9db8ffbda112bdb148279664af87dd9639103c561197a5a400997b"},
    {"sample-site/site/shop/offers/img194.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/shop/offers/img196_over.png", "c06c46dd385451039be7f16e71c9e9f765c4301f369468c397689f2bae66fedf"},
    {"sample-site/site/shop/offers/img199.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"sample-site/site/shop/offers/img204.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"sample-site/site/shop/offers/img216.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"sample-site/site/shop/offers/img219.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"sample-site/site/shop/offers/img225.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"sample-site/site/shop/offers/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/offers/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/shop/offers/summer.php", "f2c9c60e7a7f2cb61f149f907fefad728373690abfa20d052f93025888e55115"},
    {"sample-site/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"sample-site/site/styles.css", "906075a5d029a9ea65e8afb670bf11212a2313df7804f0928619c1b24be51ada"},
    {"template-business/project.kjproj", "345444bf476aa877924ae6baba4caeba4caf6b718f43fb6504a2b925d520380d"},
    {"template-business/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-business/site/about_us.php", "fd19e188e3ad4f7c1407404114173a92113b19ba6e0c80af9a6740cb3afb9de3"},
    {"template-business/site/contact.php", "179c700db03258755b0b6965c0c5bfa9e53de108153464d35c3407a5d4e5827f"},
    {"template-business/site/form33mailer.php", "3bf7ef7ddc722152c1a03f4be2a870f5dd54485179578909984688dcc07696bd"},
    {"template-business/site/harbor_city.jpg", "b40602300ad3e22c73c354767978e751a88d86f23433f7a6957bad45e1260d38"},
    {"template-business/site/harbour_view.jpg", "626fa3ff8195a1d71b2022bef33e3cbed454312909d186255c385f453ac523c9"},
    {"template-business/site/index.php", "a3bce6a4a337575bf082b819a3691daa288905bc36a8b7768726a1bca864a635"},
    {"template-business/site/logo.png", "9aaa4a079d0eb560ac8343cd6a4482ee6ff3b84b8adb73fd668f49d8ffb66326"},
    {"template-business/site/office_desk.jpg", "e4dd7c8211477bb213ec8602110c9cd70c148de48b0fe9769b7fcaf4040f2bae"},
    {"template-business/site/services.php", "af5049a368fa6df68b888e4fbb10533591fb6c9d95c89f98ecb30fef0a2a8529"},
    {"template-business/site/styles.css", "0522814606ec0a367edf4e682a64d92050b71e20c40a4b083fd00f4508db544f"},
    {"template-festival/project.kjproj", "f289a674f46d30a20a7a8f18056d9b928fcd8b5dfce17d0bfd89ae673f6c467d"},
    {"template-festival/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-festival/site/balloons.jpg", "1b97b62f30414a40e5f50bd6ee7a2e49fa5e651dd9a0571f686d131103235550"},
    {"template-festival/site/contact.php", "108207484e4f29f197fba41a130e2a4c89431379487d9fbdd89291fc66041c8a"},
    {"template-festival/site/form32mailer.php", "e6a8d38dd7a227312fd9c4c24c4a753f39f8c82e9aaee0225f6e5ce7ea4a5989"},
    {"template-festival/site/index.php", "d5108de41ff1870d70b3088543feb6f3fafb1166750389dc76e965e00f08373e"},
    {"template-festival/site/logo.png", "60d54709b6644a8cf960a6013933190a5b5ea8fa24d60ebb9f15ce80300812b2"},
    {"template-festival/site/main_stage.jpg", "adc82ece584ce8772c2a8cb85b7d588e0949ac01f60b87702a41f82d3881cb58"},
    {"template-festival/site/party_balloons.jpg", "cb52675d0d74b0de2a2f0c1339eef27de4ad5e92f1096a20a5b97b331b4b9afa"},
    {"template-festival/site/programme.php", "4d86b4caa742319f41e320542f143f71d608a4a861fef2d5a683ae40d9e9f4e9"},
    {"template-festival/site/river_stage.jpg", "45603d8435ade2246e3e5e6eee662d6f18ba7eda6fe09adde438576da5cd8289"},
    {"template-festival/site/styles.css", "e98b5795b3778b30f401f9b4e12ba082f875977efef1a30cbbf0698a73fe3708"},
    {"template-festival/site/tickets.php", "4bb3f27cf3ec1b14fc1b7de40ddb76b98147d30e6355854494c9938237a30f6f"},
    {"template-photography/project.kjproj", "d8f65a83a191ec58ebc8e8741f4805bfd422d1e69162edc78cc8849cc37c4d2a"},
    {"template-photography/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-photography/site/about.php", "f8964977a7d48b5e33c448fdeeb407df6af69ef0c355d4b4dbbf533120d73984"},
    {"template-photography/site/alpine_morning.jpg", "9521678ca2da0da768d2ecdcf1cde966f7a465b38b3d973cee58f111800a0bf0"},
    {"template-photography/site/coast_at_dusk.jpg", "16c7e159db66dba5214cc3cc665f0097a21496d3db520f30e4714a9fe32e073f"},
    {"template-photography/site/contact.php", "70116747ed408dfedc4f688834f57972377153929c6118af1bd261877d2721f4"},
    {"template-photography/site/forest_path.jpg", "6570863c485fd72cee4753a52333a539c9633fe83141cd4aa02561ea4adc6347"},
    {"template-photography/site/form27mailer.php", "d1152276afbbccd69c851467948d9da5c8672af4ae8d046b4226371cf345b1bb"},
    {"template-photography/site/gallery.php", "573c1d2a3aff9735c15d081bdf20bd0189ab391d68e1aaa24a88a7df9b932048"},
    {"template-photography/site/harbour_evening.jpg", "263d0d57f8b07b53ccbda284d3b21b0080f1897611231e97ec9aba72b84cad74"},
    {"template-photography/site/high_ridge.jpg", "79d1f69526e1a283e347847791e5606286312836ac829c4f55ea40656f882ea8"},
    {"template-photography/site/index.php", "955afbcec7174a4455648d85f3b632d0cf19302401601ccc082ac39e56027aed"},
    {"template-photography/site/logo.png", "fdc03c7b879bd852bea887c92fca070e45c2e65d75ee9669e5cfc4f3e127ad9b"},
    {"template-photography/site/pine_forest.jpg", "d3f198f53f4a44fed32d503d8492fa52bc57be15a9fdf282f07754c0f3973492"},
    {"template-photography/site/styles.css", "41335e26d92d7aa9ec07cc155fc49c4a6d3cee586bc628395b61cf1fbf92b341"},
    {"template-restaurant/project.kjproj", "ea27112fad90814bf8b48c20ffbd2e956d899c14d1abf462ec4293dab28b6cd1"},
    {"template-restaurant/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-restaurant/site/dining_room.jpg", "bcad9a0c4325e62db8f5db09c23b651c13820cd3cb64ccfcb320586ff11c9538"},
    {"template-restaurant/site/find_us.php", "868727c42368c9d8871617250b70072cb2a05d08e2caddb5432e220c63fff340"},
    {"template-restaurant/site/form31mailer.php", "ed1687eb88b9d8d09e682bb265e6b04cd532d7533f670de68d44e505e6da6ecc"},
    {"template-restaurant/site/index.php", "4fb8a57f32621cd3d97583948818c5bdf71f5dd321ee5f9571c4391a38e4e801"},
    {"template-restaurant/site/logo.png", "7b698eb8f4b563528fb2678ea63a2d3937b42eec8e0d6ba374a54f14f0cc7e99"},
    {"template-restaurant/site/menu.php", "ba3fa9e076d22154ff4ac8ea255fca83f9b446f05e72015e4e552d6d0fe2a709"},
    {"template-restaurant/site/pasta_plate.jpg", "77972fdb22d6a44a873a0e1c8db180c09e5a8d3636a4cdf569a3f9fc200ce363"},
    {"template-restaurant/site/reservations.php", "e62d8e6fed281353d80845f596c74031b1a12167ce5835b9855590ba953096f2"},
    {"template-restaurant/site/styles.css", "fb24e18a80f8ca1680c242ade3d46e5ff83d6881cf889d80b8bc51b83704a49b"},
    {"template-restaurant/site/wood_oven_pizza.jpg", "020b87b8630f5eb7423c465c6fec3362d658b543df418d4af654aaef6ed471d1"},
    {"wizard-default/project.kjproj", "ca570f0e311a8f5bbd2d340e64ea961e3cf734f29f49fc4ed5f3d63965efe34b"},
    {"wizard-default/site/26_255_1_0.png", "a1a0315f4b92818ce351d2dc5f6e7049bc4478fb6f1993b46e6ec52e19731d67"},
    {"wizard-default/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"wizard-default/site/Start_over.png", "361259adb474b44dba3a8ffd514787b3608fd9a999e7a7dd9822bfcdb99bbcc5"},
    {"wizard-default/site/abstract.jpg", "39be4161e700cd7414aceb3c30b86d5c151fb2348f54997a8b6eebf1931d123e"},
    {"wizard-default/site/company.php", "ec79bce8f4c844ed5cb4ba4a87d44a6dec9a8a3ec0ffe6fe3fb6c462f426bc09"},
    {"wizard-default/site/contact.php", "89a5565504b2d2c2150230a33be51d63c1d52c429aa2156a02d516c7a3b19724"},
    {"wizard-default/site/delivery.php", "18250dd90130a840886d9e65c8a46c343b255accfd221a9523abeca2f9af0e59"},
    {"wizard-default/site/driving_directions.php", "6af135d632293cfd01f23e32c6314e865dae82c2bfa6d07d630058da46569046"},
    {"wizard-default/site/img21_over.png", "e8d4e0d3109c46cf5a52a08a0095c96f363828360f5eea5a9aaacba492fde910"},
    {"wizard-default/site/img25_over.png", "62e26d9f8ec58cc1df1b19ebdf785a785744df2eb89754b6f4d9a0207366a18f"},
    {"wizard-default/site/img29_over.png", "0def0cf98994caaf8025131ca76d6c8f7df4e5eebed818bd0e806bebac31f7ba"},
    {"wizard-default/site/img33_over.png", "ca26f1e6a766e45e2bf556c8e001fd43e63b754ba54413b60800e48a1ca11f46"},
    {"wizard-default/site/img37_over.png", "e83e2bfa4b513c21ad6b5ffeee085f09eaa0c13844303640e52880f5e6cb8ecf"},
    {"wizard-default/site/img41_over.png", "bed97c762653f97f80aaf7a52c69ae9d9251af82ace87b413581afd54794eb52"},
    {"wizard-default/site/img7.png", "0e8c48a558eec10d816ea272873d5d4f9560f704e4c5421f86f11db35a82ae81"},
    {"wizard-default/site/index.php", "d6f1831037af448968923696a361a258208a2e40599bdb382d52171006bee9f6"},
    {"wizard-default/site/logo.png", "a037d8bc5a939d24f96b3342a1d4bcdbd0fac952ec2cd83ebbc7dbcdf2d1d956"},
    {"wizard-default/site/more_resources.php", "d989a93bc2a5b21f43e88c411cd0731c168d6a4dbfd36dd7f46d4ed1b4bc6e37"},
    {"wizard-default/site/photo_gallery.php", "e2c1ff4f2767be99263b16d0a3ee2e0c7cc400672dd996815ed5c4ae41702ffc"},
    {"wizard-default/site/price_lists.php", "27582fd476846556478160e42fafb913c443c96cdbba79ca5a983c1ec9b42c5c"},
    {"wizard-default/site/products.php", "0391838b12500e7209542390c337b9d2e77bca35fce5fc363c830ae139100dfe"},
    {"wizard-default/site/resources.php", "92415d9c38df40c0391714e8f424bfc070a35005c810d48599abededf11c7a52"},
    {"wizard-default/site/services.php", "870818a9abcaa5f73a3156c1442983441d0df62de20fa913fdfca7261353aac2"},
    {"wizard-default/site/slogan.png", "610c2a16f2450f56291ff7feb70aabc5af416719024c6c30cee3dfe20e66725f"},
    {"wizard-default/site/special_discounts.php", "8c38c76664f96827e4db92a5cc0d451f6af4d926f2a6e94f32d71462903979a6"},
    {"wizard-default/site/start.php", "24e68f93d3df489176a24a29be88f3041787361df1e36912056b6113701dd12e"},
    {"wizard-default/site/styles.css", "c281133d005d749611c293979c3e25f500bad9f8fe813f11abcf26f408fc9c49"},
    {"wizard-default/site/v16x700-ffffff-808080-c0c0c0-d0-e0-t0.png", "6f808fb75768664ec7335ca78d1366083e0237f761f270f7bf32e9d46dfd75d9"},
    {"wizard-default/site/videos.php", "a395b08327820c818980654cc9248d2d0f93e7cdb59db9c7671c2c71447eabdf"},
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
    BuildAndCheck(
        "sample-site", [](CKJDoc& doc) { gentest::BuildSampleSite(doc); }, work, out);
    BuildAndCheck(
        "every-item-kind", [](CKJDoc& doc) { doctest::BuildRichProject(doc); }, work, out);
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
    for (const SampleTemplate& t : SampleTemplates()) {
        const QString file = QString::fromLatin1(t.fileName);
        InstalledAndCheck(installed + QStringLiteral("/templates/") + file,
                          ("template-" + QFileInfo(file).baseName().toLower()).toStdString().c_str(), work, out);
    }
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
