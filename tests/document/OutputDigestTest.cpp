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

// One expected row: the same relative path used as a DigestMap key and the lowercase hex SHA-256
// that toHex gives. The rows are loaded into a map before comparing, so their order does not
// matter, and when a path appears twice the later row wins.
struct DigestRow {
    // "<name>/project.kjproj" for the saved project, or "<name>/site/" followed by the file's path
    // inside the exported site.
    const char* path;
    // Must match the SHA-256 of the file's bytes in hex; a row written in another case would never
    // match.
    const char* sha256;
};

// clang-format off
const DigestRow kDigests[] = {
    {"every-item-kind/project.kjproj", "84e6d9ff40e8694c0e6bca2fedfb3cf5e2f701dd21dde8a8aa8e9e861d85fd91"},
    {"every-item-kind/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"every-item-kind/site/docs/about_us.php", "d511ba99cc860e8a9f766c23e0a7f2e2f4ecf0a3eec9934ffbdf5a01f6d49c9c"},
    {"every-item-kind/site/docs/img26.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img28.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img31.png", "ccb0acd40fac5300d28d4cd57a5b05eb5cc8da5cd25e9ce410c88fd30bcca431"},
    {"every-item-kind/site/docs/img36.png", "216662e37b980efcc01894ac00929f4221f37441210587f2237c6ace7e6d8317"},
    {"every-item-kind/site/docs/img44.png", "a9a2e37a36318d9a202667a8b0ec4b7557fbad85b870df1e1833b6f45022d80c"},
    {"every-item-kind/site/docs/img47.png", "18e3166c5fa19b7cf22a9baafdb10c0234384522727216715b94bd89071311bc"},
    {"every-item-kind/site/docs/img53.png", "e234ac6e3296516e360dca122b9415b929d62b5a1f6f6869c31542168da4d85a"},
    {"every-item-kind/site/index.php", "da1258026281539f8db6a50b1c7b212781f613589bf594b8ed96f8fb19c2dbd8"},
    {"every-item-kind/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"every-item-kind/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"every-item-kind/site/styles.css", "984f4fe3ee46fc27d7d4a659349c894aaeecdecdd111526079059acc3755fdc4"},
    {"example-tutorial/project.kjproj", "40e85bd1ae788c6a939bc5039f7a40b8ea2ed5a808d4e1dc1e8aebd853550122"},
    {"example-tutorial/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"example-tutorial/site/form70mailer.php", "ead4d4965c9bc3bda3f0f00880f48b0c8f0b0684316060d0ea689401f9783549"},
    {"example-tutorial/site/forms.php", "f1fa233e0c1d70d7ee70fa19323edbcc8b4871f7a329608740484b96b57d9261"},
    {"example-tutorial/site/img32.png", "b7f578faabe5ebd1c1ba6fbc3d5eec72d6a9720ba9e80c8b2a6cecc7f8621b49"},
    {"example-tutorial/site/img34.png", "632d55d56ea7c439db5fee663d350eb7b561fe0e319a20ab2d761c91e443e701"},
    {"example-tutorial/site/img36.png", "9f54eb9e05f2857de8a9b588c7b2c27b4ff04d23855a82ddc71088e936825ad7"},
    {"example-tutorial/site/img53.png", "bbf29cf7b5581aa771b2eecf709e39ea766b8c22ab85e960831249d8b8db4cda"},
    {"example-tutorial/site/img55.png", "ead5cbf973b1c75fae938b93812d8f6a43a5071e51dc7fec7e3863403360a853"},
    {"example-tutorial/site/img57.png", "9b27d36fcfb46b26e8e67fc652ae122ad201d95bd8a6983f964fcf12e36d9e0f"},
    {"example-tutorial/site/index.php", "63316cd46b3fba601070e4d940d3a1306c8863be141ea42a94851aee43371a57"},
    {"example-tutorial/site/links.php", "76e7b906aaca66e77c93fb807a3bb2e9d3915c10ac7189ae3cfd15779c37c889"},
    {"example-tutorial/site/logo.png", "2e05c6ccd3b1521d0efe62f1307abeac88861ca5b5724233a1ec3b5af67383e3"},
    {"example-tutorial/site/mountains.jpg", "dd15c6bc07c4dd3ed7e14cc6f438a19f295b10931981236929d30aeaed1a4b62"},
    {"example-tutorial/site/online.jpg", "61940273eeb855022ecdb16bd030e649547981c8c64cfe0b21ee0de4741cd855"},
    {"example-tutorial/site/pictures.php", "6b0ba99f7b3d4c560783929d23aec9301469058ab677a78b8c220a63b7f3c1d6"},
    {"example-tutorial/site/placing.php", "f56a522a7dc18b76079556c6c41eaf2b2430b6a452b4f1fa79ebc2898da6d8e2"},
    {"example-tutorial/site/publishing.php", "f82b97ae01c1232c1506cb4aea178ac36a632f4f82a9fb378f0893201c98bbcd"},
    {"example-tutorial/site/styles.css", "5a0fac3207852d6ea38316fd943353ea1ad73da974b431f47455e66158520150"},
    {"example-tutorial/site/texts.php", "265a9356c013724b0bf83e46f4c44a27d4b2fefb4149d6c2377c6883a38e056a"},
    {"example-tutorial/site/workplace.jpg", "c4ff09a1acaa3bacbde815ce8c636f86e93e1edd6c1907c737fc7461844c25e9"},
    {"sample-site/project.kjproj", "9a02da53f8873ea0e52f744108bac89ade1b59106bea3353375b5ea672a2f04d"},
    {"sample-site/site/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/2_255_1_0.png", "370178b33de66d3087cfd859b10214cdef4577cc48e98c342fb1a11ac6a1f070"},
    {"sample-site/site/3_255_1_0.png", "9053757b96169c1492492aa28f13eaea59d18c3bf41bf105e4cd399bc8fe6b58"},
    {"sample-site/site/4_255_1_0.png", "9bbac5be2e645f67af129e8ab24aa5b4dc062aa960545ad593aefd30cdb4317c"},
    {"sample-site/site/close.png", "5c27ab8d84b0b749fef63e339f4f73f23041c67b2b9f2c079db4b8bd2f219d42"},
    {"sample-site/site/contact us.html", "69ca8544ae86051afce338984c405fae15db6395ea40a45fdd6bde1706b59368"},
    {"sample-site/site/docs/1_255_1_0.png", "c71d524463d53e37de101020d8c1c43544e6b086991d2e77bbc35d69cc5a0454"},
    {"sample-site/site/docs/about_us.php", "e01693be3d2e58135f61c1b7f968e4004785c56eb11ebede8f7c0c2444f4a76d"},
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
    {"sample-site/site/index.php", "d886ae988025e24d36665e2f2e1335346899f0739d9f318973eb6d398cd9dfa5"},
    {"sample-site/site/jquery.min.js", "03378a725b68b791419d83f47f10ff7ca5819c7d9d1dadba9edd26ef2ce588fd"},
    {"sample-site/site/loading.gif", "44bfbac653737f147d57c416ff57e9838c972ac580b125bd5913e73d8a4b52b8"},
    {"sample-site/site/price.pdf", "e16fa5d9b51928755db85b917f0297babaf22c7a47e97d9212adab56e61ba04e"},
    {"sample-site/site/secondpicture.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/secondpicture_100x70.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_100x70_2.jpg", "f314be3ff3cb94f56138f4f3ab649e7ab3c9b30c3f82c1fdab04719bb291c048"},
    {"sample-site/site/secondpicture_2.png", "d63315dbb50f3aeb5ad8584a0437fdac4ecb1f1856f03550380de206d71df5b3"},
    {"sample-site/site/shop/index.html", "514f6ffa1ff8044a68aa28626d978eebdb80e0a1d15202aedcb24f151167e1e4"},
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
    {"sample-site/site/shop/offers/summer.php", "35b4ff3a1f5beb8d2fff019b269e3bd9f2990b5b734ce7d5e44de5c460699f7c"},
    {"sample-site/site/stone.png", "cdf3cefe7ec6253d1cb4828ab654da6beb8a4727daac0c49dbf26bedf5887f79"},
    {"sample-site/site/styles.css", "906075a5d029a9ea65e8afb670bf11212a2313df7804f0928619c1b24be51ada"},
    {"template-business/project.kjproj", "22f7a53f47c698dcd4d1526e22e35785f8c3e09462b89c6df14572bc3a42d7d9"},
    {"template-business/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-business/site/about_us.php", "f3256c5f82fd7bfc3d950f5a8cc896fd8bc7c9a71eceec2df0db851d4c1bb52a"},
    {"template-business/site/contact.php", "1217f45ecce1de5708c8716b148841f4e4eb4a931b80685b06b0063ba2ccc6cf"},
    {"template-business/site/form33mailer.php", "84a3ff01177634a9153e752286c712587228cb665a0ba3bccc0d23cb1848656d"},
    {"template-business/site/harbor_city.jpg", "b40602300ad3e22c73c354767978e751a88d86f23433f7a6957bad45e1260d38"},
    {"template-business/site/harbour_view.jpg", "626fa3ff8195a1d71b2022bef33e3cbed454312909d186255c385f453ac523c9"},
    {"template-business/site/index.php", "2819ef6241077565237055b0b86bc0c3e14422e91b9dd2605fbf2720a35c6d8a"},
    {"template-business/site/logo.png", "8ab2e23c33e27ee4f128d436fc5f86129374b34e9e0b2104fb21a43f67cea33b"},
    {"template-business/site/office_desk.jpg", "e4dd7c8211477bb213ec8602110c9cd70c148de48b0fe9769b7fcaf4040f2bae"},
    {"template-business/site/services.php", "73eb4f30e490f2e4a28955f86d54fd42440ea3492d942c7c0569612a61f62648"},
    {"template-business/site/styles.css", "19b20b7ca61cbd3406bd0194fd9cb73b82548e85c5534dc101e281e390d6fc99"},
    {"template-festival/project.kjproj", "33b75d3e13922dd3d2717213be107e6560b5c3e00dfe9cdc2f1be88f758d1672"},
    {"template-festival/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-festival/site/balloons.jpg", "1b97b62f30414a40e5f50bd6ee7a2e49fa5e651dd9a0571f686d131103235550"},
    {"template-festival/site/contact.php", "c66586886cf922315ca26a8075e614930536e6912800a5c52ef56130afcd10a8"},
    {"template-festival/site/form32mailer.php", "086181bc241c043845188e206a0c8ef1e4ffa283ccf2290de6e4cffdfb56b929"},
    {"template-festival/site/index.php", "8e39c65de8860aa9127cfb62da7142c376b5c5f13578d5c9a3f746c132faa5b9"},
    {"template-festival/site/logo.png", "00d3f69aedf11933a548236f5ac7fd51e63356022959c64460b8fd397e86c91a"},
    {"template-festival/site/main_stage.jpg", "adc82ece584ce8772c2a8cb85b7d588e0949ac01f60b87702a41f82d3881cb58"},
    {"template-festival/site/party_balloons.jpg", "cb52675d0d74b0de2a2f0c1339eef27de4ad5e92f1096a20a5b97b331b4b9afa"},
    {"template-festival/site/programme.php", "ff0f7f3a04b26892833e449b98549cb54a9ee0f3a28ed8159f86bf2766f82694"},
    {"template-festival/site/river_stage.jpg", "45603d8435ade2246e3e5e6eee662d6f18ba7eda6fe09adde438576da5cd8289"},
    {"template-festival/site/styles.css", "9e6cb774429b013a7f6bce8d49fef04aec2b8e45cc8ae88e482bcc1c4388433b"},
    {"template-festival/site/tickets.php", "160b5f4cba4cba1af97bdf2a2ebde0970d0f5f681e6e9e10f5a2629503a83bc8"},
    {"template-photography/project.kjproj", "039c68ae1b2f1a761aa292d5390d7af0ffb52b5ac1a2c0b52125d8d63e17724c"},
    {"template-photography/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-photography/site/about.php", "ee00a978e2c1852c004cb972cb70537dbc522b349e36c7491fb167b4be93944e"},
    {"template-photography/site/alpine_morning.jpg", "9521678ca2da0da768d2ecdcf1cde966f7a465b38b3d973cee58f111800a0bf0"},
    {"template-photography/site/coast_at_dusk.jpg", "16c7e159db66dba5214cc3cc665f0097a21496d3db520f30e4714a9fe32e073f"},
    {"template-photography/site/contact.php", "d18a70c1682dc44b36e8915da1e27ad67c6367cb8f147d07461a3b19670ab277"},
    {"template-photography/site/forest_path.jpg", "6570863c485fd72cee4753a52333a539c9633fe83141cd4aa02561ea4adc6347"},
    {"template-photography/site/form27mailer.php", "84b55ce03212520e442c0fe31e861572208c5549bccc76ae2b097f37424f2bc2"},
    {"template-photography/site/gallery.php", "d74ce70d70527215f05b469ac3f4af8f1e2e66e678b0c034a9b39efcd34f3b37"},
    {"template-photography/site/harbour_evening.jpg", "263d0d57f8b07b53ccbda284d3b21b0080f1897611231e97ec9aba72b84cad74"},
    {"template-photography/site/high_ridge.jpg", "79d1f69526e1a283e347847791e5606286312836ac829c4f55ea40656f882ea8"},
    {"template-photography/site/index.php", "251b9da0317e7287c5940342147fad98a6f543cfedc53f365226a38967afd5b0"},
    {"template-photography/site/logo.png", "fdc03c7b879bd852bea887c92fca070e45c2e65d75ee9669e5cfc4f3e127ad9b"},
    {"template-photography/site/pine_forest.jpg", "d3f198f53f4a44fed32d503d8492fa52bc57be15a9fdf282f07754c0f3973492"},
    {"template-photography/site/styles.css", "48dfb4e356aab6011b5dc86f9ccf5dfede25a3ab92670c2d3f0f74dbc2a7b705"},
    {"template-restaurant/project.kjproj", "9fdb019ab175cb7546257c919350aac5553fa6a5d5e65fdfd592a536003ad9b8"},
    {"template-restaurant/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"template-restaurant/site/dining_room.jpg", "bcad9a0c4325e62db8f5db09c23b651c13820cd3cb64ccfcb320586ff11c9538"},
    {"template-restaurant/site/find_us.php", "48f8675411c7c6140277f6fb4e1585d4393971f127be58fff5c61937a991d35b"},
    {"template-restaurant/site/form31mailer.php", "774395d4badfd8f5b172ce01a22e1305a3d1dafde8101e995145338adaa5de81"},
    {"template-restaurant/site/index.php", "822396d39c909537771c802fd09b8cd4aa96a5b009bbdb80e02841f0cc2cebc5"},
    {"template-restaurant/site/logo.png", "381a4d6b8d357b5afbdbd2732917e1dcaa96e8a48c2c84fc4043c90c13efdd68"},
    {"template-restaurant/site/menu.php", "bc8f1ada32ab27320b4401813ed59fc5b5fd218c88fdca347101d9e822cc826f"},
    {"template-restaurant/site/pasta_plate.jpg", "77972fdb22d6a44a873a0e1c8db180c09e5a8d3636a4cdf569a3f9fc200ce363"},
    {"template-restaurant/site/reservations.php", "5434c7747c6f4542d311025874333eb1d5a209dc8c49ee8e83989f54f84fe74b"},
    {"template-restaurant/site/styles.css", "51b7804419e99a25f9a2b0fb7eb4de92738dea27e1b9c2d15addc6ae7aa4657a"},
    {"template-restaurant/site/wood_oven_pizza.jpg", "020b87b8630f5eb7423c465c6fec3362d658b543df418d4af654aaef6ed471d1"},
    {"wizard-default/project.kjproj", "6623f97d09d05648335a571112637929a1ab63c96d12926d8f62929437a29564"},
    {"wizard-default/site/26_255_1_0.png", "a1a0315f4b92818ce351d2dc5f6e7049bc4478fb6f1993b46e6ec52e19731d67"},
    {"wizard-default/site/8_255_1_0.png", "1804556ebbef590c7be1d1e1e3b5a69b551d4b5bc17185e7c831844b8a3b2f53"},
    {"wizard-default/site/Start_over.png", "0d591b7991a64e7ca52ba582a0f117dcb62d77a505094881464b04e7382c5717"},
    {"wizard-default/site/abstract.jpg", "39be4161e700cd7414aceb3c30b86d5c151fb2348f54997a8b6eebf1931d123e"},
    {"wizard-default/site/company.php", "a975b41b1b8ff12e042bbb4462ef2eedd83dbadfc36c4ad88d9500ae2e5e6684"},
    {"wizard-default/site/contact.php", "c432db2297a457d709f741fbbb2ff6cfbffa334313115a2251022f3bf48e7a13"},
    {"wizard-default/site/delivery.php", "7075da786a3d223f53928b757771e79f6e2335d5d94328c8c782aa26a0a186ad"},
    {"wizard-default/site/driving_directions.php", "27256b15e0ea76061527bcab6db6bd93b51f56de8fa4c54efe71db22977218c2"},
    {"wizard-default/site/img21_over.png", "4be122786d6709f481de5cd3f5a571590c44a93e667a678e8e7d3e9f1077a47a"},
    {"wizard-default/site/img25_over.png", "7d0ec849c222c8f16a37e2eaa4dbb2e04da67e546610b1c9f11b322964f71301"},
    {"wizard-default/site/img29_over.png", "76148a70274d8ce99508562374b3cdbf31bb1d3250d04f78236f22883780b847"},
    {"wizard-default/site/img33_over.png", "cbd24294550969b407bcb391eeeca9063a2e9050459bad3f30aa37d5423d89ee"},
    {"wizard-default/site/img37_over.png", "ad6af56371b9211b6eae1e0135d909540aa807b89d574c431f95f8f25e0c6023"},
    {"wizard-default/site/img41_over.png", "3193e5d3d7d2ba05725207fb9bf536b5134d7f458b5a567649a57901d6045300"},
    {"wizard-default/site/img7.png", "0e8c48a558eec10d816ea272873d5d4f9560f704e4c5421f86f11db35a82ae81"},
    {"wizard-default/site/index.php", "7cf0bcc6501f57e88a9e3d7e73bec3b3e54ff1848346075eae03903c83f321a0"},
    {"wizard-default/site/logo.png", "998f913f15428b9ead51d9b176fb755f897f045fe64879d8061490986449530d"},
    {"wizard-default/site/more_resources.php", "739fdb6f8d684f07a526d1e9a8f1a704a77d85f9171bc00ad92fa33a7afbb6c3"},
    {"wizard-default/site/photo_gallery.php", "99971255c8a6b583bd695d029886c053690f4e4b7516c4767424d99e45c0a1cd"},
    {"wizard-default/site/price_lists.php", "e7d89a5be8b510ce956976bd9112ca9fa79c30a2d50ab3039380bde44e4cb33f"},
    {"wizard-default/site/products.php", "21cce6dac9d3cdfd92eb1954b7a33b486c1f9133edb7d0c896313531c7f79217"},
    {"wizard-default/site/resources.php", "bca4874903275e8f7fb207124529321877a8f55fdcc565b5dbfb410d79501e8d"},
    {"wizard-default/site/services.php", "c8a0d61195b573bba93362cba7f12245f697823d1e1d98b81ff434247a18c381"},
    {"wizard-default/site/slogan.png", "610c2a16f2450f56291ff7feb70aabc5af416719024c6c30cee3dfe20e66725f"},
    {"wizard-default/site/special_discounts.php", "1045753ac82ddafb81ca9e4f7567025fdb6fb7901e53840c15f12b7699be6a7b"},
    {"wizard-default/site/start.php", "100f320c8925429a27d012ca33b703ac81b7cd80032785f0ca5bf88d5818eb32"},
    {"wizard-default/site/styles.css", "0e946b17e4b6123bd386bad4836f61d25db2aaa7b0888f77a9d646638717abcb"},
    {"wizard-default/site/v16x700-ffffff-808080-c0c0c0-d0-e0-t0.png", "6f808fb75768664ec7335ca78d1366083e0237f761f270f7bf32e9d46dfd75d9"},
    {"wizard-default/site/videos.php", "3c6bfa55f1fd36f2c3369ad44662e5a84fab2f654cad4e958a663c2751480a1a"},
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
    // One fixed path in the temporary folder, shared by every run on the machine, so that the path
    // saved in the wizard project is the same everywhere.
    const fs::path link = "/tmp/tessel-output-digests-wizard";
    // The process id makes the fresh link's name private to this run, so two runs at once never
    // create the same entry.
    const fs::path fresh = link.string() + "." + std::to_string(::getpid());
    std::error_code error;
    // Clears a leftover from an earlier run with the same process id. The error from this call is
    // not checked; the next call overwrites it.
    fs::remove(fresh, error);
    // The link points at data/wizard under the source folder, so the saved path stays the same
    // while the real folder can be anywhere.
    fs::create_directory_symlink((SourceFolder() + QStringLiteral("/data/wizard")).toStdString(), fresh, error);
    EXPECT_FALSE(error) << error.message();
    // Renaming over the existing link replaces it in one step on POSIX, so a concurrent run sees
    // either the old link or the new one, never no link.
    fs::rename(fresh, link, error);
    EXPECT_FALSE(error) << error.message();
    // The trailing slash is kept because the wizard folder is joined to file names by plain
    // concatenation.
    return QString::fromStdString(link.string()) + QStringLiteral("/");
}

QString SourceFolder()
{
    // TESSEL_SOURCE_DIR, when set and not empty, overrides the folder compiled in as
    // TESSEL_SOURCE_DIR_DEFAULT.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
}

std::string Sha256(const QString& path)
{
    QFile file(path);
    // A file that cannot be read yields the word "unreadable", which never equals a 64-digit hex
    // digest, so it is reported as changed rather than stopping the test.
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// Every file under folder, keyed by prefix + its path relative to folder.
void AddFolderDigests(const QString& folder, const std::string& prefix, DigestMap& out)
{
    // Hidden files are included and subfolders are walked. The visit order does not matter because
    // the result is a sorted map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The key is the prefix plus the path relative to folder, for example "sample-site/site/"
        // + "docs/img26.png", so it never depends on where the work folder is.
        out[prefix + QDir(folder).relativeFilePath(path).toStdString()] = Sha256(path);
    }
}

// A text style takes a random, time-seeded id when it is made; the fixtures get fixed ones
// so that their saved bytes are the same in every run.
void FixStyleIds(CKJDoc& doc)
{
    // The base style gets 1 and style i gets 2 + i, so the ids run from 1 to STYLE_COUNT + 1 with
    // no repeats.
    doc.m_styles.m_base.m_nId = 1;
    for (int i = 0; i < STYLE_COUNT; ++i)
        doc.m_styles.m_styles[i].m_nId = 2 + i;
}

// Opens the saved project as the user would, exports its whole site beside it and records
// the digests of the project and of every file of the site.
void OpenAndGenerate(const QString& project, const std::string& name, const QString& work, DigestMap& out)
{
    // The project is hashed before it is opened, so the digest is of the bytes exactly as saved.
    out[name + "/project.kjproj"] = Sha256(project);
    CKJDoc doc;
    // Collects the messages raised while the document is opened and the site exported; the export
    // must raise none.
    doctest::MessageRecorder messages;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(project))) << name;
    gentest::GivePicturesToImages(doc);
    // The export goes to "<name>-site" in the work folder, while its digests are keyed under
    // "<name>/site/", so the keys stay the same whatever the work folder is called.
    const QString site = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral("-site"));
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(site);
    // Export mode with m_bUploadAll set to 1, as the table expects it.
    context.m_nMode = kPublishExport;
    context.m_bUploadAll = 1;
    CString error;
    // GenerateWebsite returns 1 on success. On failure the error text it filled in is added to the
    // message, and the ASSERT leaves this helper only, so callers check HasFatalFailure
    // afterwards.
    ASSERT_EQ(GenerateWebsite(doc, context, &error), 1) << name << ": " << error.GetString();
    EXPECT_TRUE(messages.texts.empty()) << name;
    AddFolderDigests(site, name + "/site/", out);
}

// Builds a project in memory from a fixed object counter (serials are part of the bytes),
// saves it and goes on as above.
void BuildAndCheck(const std::string& name, const std::function<void(CKJDoc&)>& build, const QString& work,
                   DigestMap& out)
{
    // The project is written as "<name>.kjproj" directly in the work folder.
    const QString project = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral(".kjproj"));
    {
        // The counter is reset before the document is made, because serials are written into the
        // bytes. Starting from 0 every time makes a project's bytes independent of what ran before
        // it.
        SetObjectCounter(0);
        CKJDoc doc;
        build(doc);
        // Style ids are fixed after the build and before saving, because building may create
        // styles with time-seeded ids.
        FixStyleIds(doc);
        // The inner scope destroys the built document before the saved file is opened again, so
        // the export only sees what was saved.
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(project))) << name;
    }
    OpenAndGenerate(project, name, work, out);
}

// The installed example and template as the installer writes them, read back and saved
// again with fixed style ids.
void InstalledAndCheck(const QString& installed, const std::string& name, const QString& work, DigestMap& out)
{
    // Like BuildAndCheck, except the project comes from an installed file instead of from code.
    const QString project = QDir(work).filePath(QString::fromStdString(name) + QStringLiteral(".kjproj"));
    {
        // Reset before opening, so the objects created while reading get the same serials in every
        // run.
        SetObjectCounter(0);
        CKJDoc doc;
        doctest::MessageRecorder messages;
        // A recorder is set up here as well, which keeps the messages raised while the installed
        // file is read.
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(installed))) << name;
        // Saving again with fixed ids gives stable bytes, whatever ids the installed file was
        // written with.
        FixStyleIds(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(project))) << name;
    }
    OpenAndGenerate(project, name, work, out);
}

// Builds every fixture project into work and returns the digests of the projects and their sites.
// Each project resets the object counter, so the order of the calls does not change any serial.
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
            // Only the wizard folder is set; every other choice keeps its default value.
            CWizardState state;
            // Goes through the fixed link, so the path saved in the project is the same in every
            // checkout.
            state.wizardFolder = CString::FromQString(WizardFolderAtAFixedPath());
            // The document is reset to a new site and its content freed before the theme site is
            // built.
            doc.ResetToNewSite();
            doc.FreeDocumentContent();
            doc.BuildThemeWebsite(state);
        },
        work, out);
    // The installer output is written to a "program" folder inside work; the trailing slash is
    // added because WriteSampleProjects is passed a folder prefix.
    const QString installed = QDir(work).filePath(QStringLiteral("program"));
    EXPECT_TRUE(WriteSampleProjects(CString::FromQString(installed) + "/"));
    InstalledAndCheck(installed + QStringLiteral("/examples/Tutorial.kjproj"), "example-tutorial", work, out);
    // Each template becomes "template-" plus its lowercased base name; for example,
    // Business.kjproj gives template-business.
    for (const SampleTemplate& t : SampleTemplates()) {
        const QString file = QString::fromLatin1(t.fileName);
        InstalledAndCheck(installed + QStringLiteral("/templates/") + file,
                          ("template-" + QFileInfo(file).baseName().toLower()).toStdString().c_str(), work, out);
    }
    return out;
}

TEST(OutputDigests, SavedProjectsAndGeneratedSitesAreUnchanged)
{
    // Every project, saved file and exported site lives in this temporary folder, which is deleted
    // when the test ends.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const DigestMap current = CurrentDigests(work.path());
    // ASSERTs inside the helpers only return from those helpers, so a fatal failure is checked
    // here before any comparison.
    ASSERT_FALSE(HasFatalFailure());
    // More than five digests shows that the projects and their sites were actually produced before
    // any comparison starts.
    ASSERT_GT(current.size(), 5u);

    // TESSEL_PRINT_DIGESTS set to anything non-empty switches to printing mode. The rows come out
    // sorted by path, since the map is ordered, in the same form as the rows of kDigests.
    if (!qgetenv("TESSEL_PRINT_DIGESTS").isEmpty()) {
        for (const auto& [path, sha] : current)
            std::printf("{\"%s\", \"%s\"},\n", path.c_str(), sha.c_str());
        // The test is skipped rather than passed, so a printing run never counts as a check.
        GTEST_SKIP() << "printed the digest table instead of checking it";
    }

    DigestMap expected;
    // The table is turned into a map so it can be looked up by path; a duplicated path keeps its
    // later row.
    for (const DigestRow& row : kDigests)
        expected[row.path] = row.sha256;
    // Each table path must still be written and must hash the same; a missing file and a changed
    // one get different messages.
    for (const auto& [path, sha] : expected) {
        const auto it = current.find(path);
        if (it == current.end())
            ADD_FAILURE() << path << " is no longer written";
        else
            EXPECT_EQ(it->second, sha) << path << " changed";
    }
    // The reverse check: any file written now that the table does not list is reported, so new
    // output must be added to the table.
    for (const auto& [path, sha] : current)
        EXPECT_TRUE(expected.count(path)) << path << " is written but not in the table";
}

// The digests come from the bytes alone: a second build of the same projects in another
// folder gives the same table, so a difference above is a change of output, not noise.
TEST(OutputDigests, TwoRunsGiveTheSameDigests)
{
    // Two separate folders show that the digests do not depend on the work folder's path. Both
    // builds still share the one fixed wizard link.
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const DigestMap a = CurrentDigests(first.path());
    const DigestMap b = CurrentDigests(second.path());
    // A fatal failure in either build would leave an incomplete map, so the maps are compared only
    // when both builds finished.
    ASSERT_FALSE(HasFatalFailure());
    // Comparing whole maps catches a differing digest as well as a file written by only one of the
    // runs.
    EXPECT_EQ(a, b);
}

} // namespace
