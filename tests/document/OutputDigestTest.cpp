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
    {"every-item-kind/project.kjproj", "9491ce9b29113843a94e01e2e4bf3331438976a7a9fab685fdfc67a7e04de8bc"},
    {"every-item-kind/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"every-item-kind/site/docs/about_us.php", "7b7696559be13c76e02150513958cde44e99a3194427a314b2b4b95cf2eb9004"},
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
    {"example-tutorial/project.kjproj", "7fa1488cc586b41feb91311dc35d2359489718314c2b8b0355118a1a79ba4d63"},
    {"example-tutorial/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"example-tutorial/site/form70mailer.php", "5dca00bc27a89fa070117c4a4b65fcf44744829da8de6883bd3e09dcd2e0c407"},
    {"example-tutorial/site/forms.php", "fb5ade0bb6f1451d2e32ec8ede3b420997dba25daa9dd1b1320332c7e73c8212"},
    {"example-tutorial/site/img32.png", "b7f578faabe5ebd1c1ba6fbc3d5eec72d6a9720ba9e80c8b2a6cecc7f8621b49"},
    {"example-tutorial/site/img34.png", "632d55d56ea7c439db5fee663d350eb7b561fe0e319a20ab2d761c91e443e701"},
    {"example-tutorial/site/img36.png", "9f54eb9e05f2857de8a9b588c7b2c27b4ff04d23855a82ddc71088e936825ad7"},
    {"example-tutorial/site/img53.png", "bbf29cf7b5581aa771b2eecf709e39ea766b8c22ab85e960831249d8b8db4cda"},
    {"example-tutorial/site/img55.png", "ead5cbf973b1c75fae938b93812d8f6a43a5071e51dc7fec7e3863403360a853"},
    {"example-tutorial/site/img57.png", "9b27d36fcfb46b26e8e67fc652ae122ad201d95bd8a6983f964fcf12e36d9e0f"},
    {"example-tutorial/site/index.php", "50bfd88a4bc19f85e6e56d92b55ffd04d09c150a85f0583018e7097990e04af0"},
    {"example-tutorial/site/links.php", "73290d02e21b812fd36c3cb4680f10db644650cb5e21e7d5b691a1a5a77e1bba"},
    {"example-tutorial/site/logo.png", "67858ca14621d5db8b52ad356e4b3304dca4aa8443e06215c1050dee96e2051b"},
    {"example-tutorial/site/mountains.jpg", "dd15c6bc07c4dd3ed7e14cc6f438a19f295b10931981236929d30aeaed1a4b62"},
    {"example-tutorial/site/online.jpg", "61940273eeb855022ecdb16bd030e649547981c8c64cfe0b21ee0de4741cd855"},
    {"example-tutorial/site/pictures.php", "6054db4047316d2da707782b2f2f0036d9cd228a661861f07be2627ce7c12ba0"},
    {"example-tutorial/site/placing.php", "60a9ce5874b68113c7f253041a5d2a75d0718c41945728e4dab3f253444d1f5d"},
    {"example-tutorial/site/publishing.php", "4f9fae6f8af5368882794accfdeb8ec91af1163b44a535764c3074bedf8ef769"},
    {"example-tutorial/site/styles.css", "b8d83f9d08fccce0f041538e7f60393e8c771283275dce80c583c4397b50dabc"},
    {"example-tutorial/site/texts.php", "c878bbf99f4b887299cc02253ee114637d1c062ff82d69ea5a19b4d8e0f61edb"},
    {"example-tutorial/site/workplace.jpg", "c4ff09a1acaa3bacbde815ce8c636f86e93e1edd6c1907c737fc7461844c25e9"},
    {"sample-site/project.kjproj", "5a1be4f140dd0b67444221e7bf5c7d6183cbd4edc4243ac474a6c3a1768c2116"},
    {"sample-site/site/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/close.png", "5c27ab8d84b0b749fef63e339f4f73f23041c67b2b9f2c079db4b8bd2f219d42"},
    {"sample-site/site/contact us.html", "55eac04914afaf70c11e7c89d626f9cdb314af32314f34c687ff3301ecae7664"},
    {"sample-site/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/docs/about_us.php", "219bc94eddddb71b328dcaa4ffad2afaef5d6a9f8c020ee7403f8e208cff66b2"},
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
    {"sample-site/site/index.php", "b3219cd738c4dc16ebff5d5e7475e278d8e2a28e26ccdca53332ab397c3b4119"},
    {"sample-site/site/jquery.min.js", "03378a725b68b791419d83f47f10ff7ca5819c7d9d1dadba9edd26ef2ce588fd"},
    {"sample-site/site/loading.gif", "44bfbac653737f147d57c416ff57e9838c972ac580b125bd5913e73d8a4b52b8"},
    {"sample-site/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"sample-site/site/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_100x70_2.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_2.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/index.html", "388f400f4892f2d8b55301609a1e760f3063c5d5d2dee53dbf2d17e46e60a8c5"},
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
    {"sample-site/site/shop/offers/summer.php", "a1b8b604d2412b59b71f364d47dbd96096d85d95164a3e66d8f64a448870e2bb"},
    {"sample-site/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"sample-site/site/styles.css", "c0045437d0eafcbef9235c600a9fa61b78bf0de652ec12206847d45616113731"},
    {"template-business/project.kjproj", "f6801121a4fba41efaeed4a3c3bdddd2c5ef63aa25d76cb814329b690a1bd32e"},
    {"template-business/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-business/site/about_us.php", "ba2b1044595ccbb48232d2d9f760d5d3f053f7de3cea27fa7ab7a1f3586029fe"},
    {"template-business/site/contact.php", "928cb31f75b2d3b3486c9ee132f57ca2cf723162348ed95b9660d9d0bb9a5b0e"},
    {"template-business/site/form33mailer.php", "95c0e3cdfbdfab38c0551ca97e91698b25693e326b8dcee74f929cee870a24be"},
    {"template-business/site/harbor_city.jpg", "b40602300ad3e22c73c354767978e751a88d86f23433f7a6957bad45e1260d38"},
    {"template-business/site/harbour_view.jpg", "626fa3ff8195a1d71b2022bef33e3cbed454312909d186255c385f453ac523c9"},
    {"template-business/site/index.php", "c466ea9da216ea5d37530b97d9902f9a3670fc374ff42bc9b819773170634fdc"},
    {"template-business/site/logo.png", "9aaa4a079d0eb560ac8343cd6a4482ee6ff3b84b8adb73fd668f49d8ffb66326"},
    {"template-business/site/office_desk.jpg", "e4dd7c8211477bb213ec8602110c9cd70c148de48b0fe9769b7fcaf4040f2bae"},
    {"template-business/site/services.php", "a351054f90560561f887ccdf12813847019c112537df40df901a59d4bc05bb59"},
    {"template-business/site/styles.css", "59d7845eb776542e697e816324b42b7098d72f5863e90118154ce35103f6976b"},
    {"template-festival/project.kjproj", "7de7ce125369821d2fdb49f3cded1238fdddc95733faeb87d90565ee8f71614c"},
    {"template-festival/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-festival/site/balloons.jpg", "1b97b62f30414a40e5f50bd6ee7a2e49fa5e651dd9a0571f686d131103235550"},
    {"template-festival/site/contact.php", "e6cdef454a9c85cf9d457e6ece30a87b9ef758ced56ffcfebac2d16ec25bcfbf"},
    {"template-festival/site/form32mailer.php", "46d3251983db430911b275d5f4e4f7868865bd3f6e619f15d2908994ce036f2b"},
    {"template-festival/site/index.php", "d7fbe366a01720e81357bd8a79cafe6306c221f6af791be969ca2e8b0f1517f3"},
    {"template-festival/site/logo.png", "60d54709b6644a8cf960a6013933190a5b5ea8fa24d60ebb9f15ce80300812b2"},
    {"template-festival/site/main_stage.jpg", "adc82ece584ce8772c2a8cb85b7d588e0949ac01f60b87702a41f82d3881cb58"},
    {"template-festival/site/party_balloons.jpg", "cb52675d0d74b0de2a2f0c1339eef27de4ad5e92f1096a20a5b97b331b4b9afa"},
    {"template-festival/site/programme.php", "abb46d1e5b3c9f08a34408049e543374731fd415dbfaadf6f672ff5550a41f04"},
    {"template-festival/site/river_stage.jpg", "45603d8435ade2246e3e5e6eee662d6f18ba7eda6fe09adde438576da5cd8289"},
    {"template-festival/site/styles.css", "319b45f8684e296774c4bd7d53a7efd55c22324b4d1a1aa2ed7ab5ddd9771897"},
    {"template-festival/site/tickets.php", "4805907ae10ffa21798d6d0c9767b3397690eca8a04655429f220a5913f19401"},
    {"template-photography/project.kjproj", "806faf9150c1e0261049a7f23c50dd0cc7a0958b53e96c4d1cb028ad522d7789"},
    {"template-photography/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-photography/site/about.php", "b082587beb510ce6fafc91f2a5087cbc202213a024eb9175c450c35e7e5e48cc"},
    {"template-photography/site/alpine_morning.jpg", "9521678ca2da0da768d2ecdcf1cde966f7a465b38b3d973cee58f111800a0bf0"},
    {"template-photography/site/coast_at_dusk.jpg", "16c7e159db66dba5214cc3cc665f0097a21496d3db520f30e4714a9fe32e073f"},
    {"template-photography/site/contact.php", "fda891476922002a2adb2a92d09f24c70b122fbe8701399e4db860649e19c798"},
    {"template-photography/site/forest_path.jpg", "6570863c485fd72cee4753a52333a539c9633fe83141cd4aa02561ea4adc6347"},
    {"template-photography/site/form27mailer.php", "a193c25fe571c4ea8d6d20e3a6cb8c1a0b6b3cee0134b1aba2847b73dd277fce"},
    {"template-photography/site/gallery.php", "c90913a12fae63d504b961158577a3aa5769d0e14fbf1c63d5f23aef18fef789"},
    {"template-photography/site/harbour_evening.jpg", "263d0d57f8b07b53ccbda284d3b21b0080f1897611231e97ec9aba72b84cad74"},
    {"template-photography/site/high_ridge.jpg", "79d1f69526e1a283e347847791e5606286312836ac829c4f55ea40656f882ea8"},
    {"template-photography/site/index.php", "1976f86eddec731c9606996b7ed1aa6b2670c142a047c75704e06c84b7fd4de5"},
    {"template-photography/site/logo.png", "fdc03c7b879bd852bea887c92fca070e45c2e65d75ee9669e5cfc4f3e127ad9b"},
    {"template-photography/site/pine_forest.jpg", "d3f198f53f4a44fed32d503d8492fa52bc57be15a9fdf282f07754c0f3973492"},
    {"template-photography/site/styles.css", "e1b6bd9146239543c4802d2363c033b02aff2d4e2ead0572f546f0b17d7c581d"},
    {"template-restaurant/project.kjproj", "ecfad454b2f342a2edc87ef5bc98566c2b6e718cd390f431dd6260cf88441fb2"},
    {"template-restaurant/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-restaurant/site/dining_room.jpg", "bcad9a0c4325e62db8f5db09c23b651c13820cd3cb64ccfcb320586ff11c9538"},
    {"template-restaurant/site/find_us.php", "20cf9d857c110d7153d247d1eb8472de08af2e7ef848170d37df3f4cb5e1dfad"},
    {"template-restaurant/site/form31mailer.php", "acad4c111988ff4dddc69b8f46ce4bef697b7e07655e125b11651109edaa08f4"},
    {"template-restaurant/site/index.php", "509618463bc61584a8619b263088a6ba42f570dd9f323ac08ff35b41b91659dd"},
    {"template-restaurant/site/logo.png", "7b698eb8f4b563528fb2678ea63a2d3937b42eec8e0d6ba374a54f14f0cc7e99"},
    {"template-restaurant/site/menu.php", "1cf259b3761dbefb19f482aa16c81b876bae68d70ef03f0ce9dde17f6670b296"},
    {"template-restaurant/site/pasta_plate.jpg", "77972fdb22d6a44a873a0e1c8db180c09e5a8d3636a4cdf569a3f9fc200ce363"},
    {"template-restaurant/site/reservations.php", "b7f57874df67fcb97b8bb26146abbfa57424aba9e5038643eb29f4fa75a9b107"},
    {"template-restaurant/site/styles.css", "2a200e75890f038c6006ce7d7158da168b0ab79f68c85c71134c393b029f0279"},
    {"template-restaurant/site/wood_oven_pizza.jpg", "020b87b8630f5eb7423c465c6fec3362d658b543df418d4af654aaef6ed471d1"},
    {"wizard-default/project.kjproj", "ca570f0e311a8f5bbd2d340e64ea961e3cf734f29f49fc4ed5f3d63965efe34b"},
    {"wizard-default/site/26_255_1_0.png", "a1a0315f4b92818ce351d2dc5f6e7049bc4478fb6f1993b46e6ec52e19731d67"},
    {"wizard-default/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"wizard-default/site/Start_over.png", "361259adb474b44dba3a8ffd514787b3608fd9a999e7a7dd9822bfcdb99bbcc5"},
    {"wizard-default/site/abstract.jpg", "39be4161e700cd7414aceb3c30b86d5c151fb2348f54997a8b6eebf1931d123e"},
    {"wizard-default/site/company.php", "a9c1573ea9b0561935651fa21330f5b88f6e132de20c250f602294929c84650c"},
    {"wizard-default/site/contact.php", "b6243a591afd34adca356cb216209e43d35dc22153d46ca0029973b4e2e1f0bc"},
    {"wizard-default/site/delivery.php", "80e678bfb98b3b405f6683eaba4809698bad9ad56892ff623a4ec695c06a9c9a"},
    {"wizard-default/site/driving_directions.php", "dc8f598c2fab0552e6ef85d8131ff9cf5c0287437e37c97ffb753853173c6b5a"},
    {"wizard-default/site/img21_over.png", "e8d4e0d3109c46cf5a52a08a0095c96f363828360f5eea5a9aaacba492fde910"},
    {"wizard-default/site/img25_over.png", "62e26d9f8ec58cc1df1b19ebdf785a785744df2eb89754b6f4d9a0207366a18f"},
    {"wizard-default/site/img29_over.png", "0def0cf98994caaf8025131ca76d6c8f7df4e5eebed818bd0e806bebac31f7ba"},
    {"wizard-default/site/img33_over.png", "ca26f1e6a766e45e2bf556c8e001fd43e63b754ba54413b60800e48a1ca11f46"},
    {"wizard-default/site/img37_over.png", "e83e2bfa4b513c21ad6b5ffeee085f09eaa0c13844303640e52880f5e6cb8ecf"},
    {"wizard-default/site/img41_over.png", "bed97c762653f97f80aaf7a52c69ae9d9251af82ace87b413581afd54794eb52"},
    {"wizard-default/site/img7.png", "0e8c48a558eec10d816ea272873d5d4f9560f704e4c5421f86f11db35a82ae81"},
    {"wizard-default/site/index.php", "f77a90fdeb19350419a65328a7cd734adeb1dd4c4b72a5ad00c6a1a6d5694ef2"},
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
