/*
 * Tests the process-wide shared state. Project file paths are derived from Project_Folder and
 * Device_Model, and only once Set_Files is called. The model table gives each model a row, and the
 * arrays and lookups built from it (name, code, description, version, document code and
 * version-query model) must match. The build's configured model is the starting model and the
 * value a reset restores. Every test changes globals directly and relies on TearDown's reset to
 * leave a clean state for the next.
 */
#include "state/UComon.h"

#include "build_config.h"
#include "tests/support/every_model.h"

#include <gtest/gtest.h>

#include <iterator>

class SharedState : public ::testing::Test {
protected:
    void TearDown() override { Reset_Shared_State(); }
};

TEST_F(SharedState, ProjectFilePathsFollowTheModel)
{
    Project_Folder = QStringLiteral("/conf/PROJECTS/Plant1");
    Device_Model = MODEL_LUNTAR;
    // Set_Files must run after the folder or model changes, since the paths are computed there and
    // not on each Project_Path call. The same file maps to RCobDef.xml for Luntar and to
    // J1939_Receive.xml for Pelmo.
    Set_Files();
    EXPECT_EQ(Project_Path(Project_File::J1939_Receive), QStringLiteral("/conf/PROJECTS/Plant1/RCobDef.xml"));
    EXPECT_EQ(Project_Path(Project_File::Define_J1939_Tra), QStringLiteral("/conf/PROJECTS/Plant1/TInfoCob.xml"));
    EXPECT_EQ(Project_Path(Project_File::CAN_Transmit), QStringLiteral("/conf/PROJECTS/Plant1/CAN_Define_Transmit.xml"));
    Device_Model = MODEL_PELMO;
    Set_Files();
    EXPECT_EQ(Project_Path(Project_File::J1939_Receive), QStringLiteral("/conf/PROJECTS/Plant1/J1939_Receive.xml"));
    Device_Model = MODEL_HESKAR;
    Set_Files();
    EXPECT_EQ(Project_Path(Project_File::J1939_Transmit), QStringLiteral("/conf/PROJECTS/Plant1/TCobDef.xml"));
    Project_Folder.clear();
    // With an empty folder, Set_Files still builds paths, and each path is just "/" followed by
    // the file name.
    Set_Files();
    EXPECT_EQ(Project_Path(Project_File::ParGen), QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(Project_Path(Project_File::SDO_Client), QStringLiteral("/CANopen_Define_Client_SDO.xml"));
}

TEST_F(SharedState, ModelTable)
{
    EXPECT_EQ(Model_Index(MODEL_QUIBBO), 11);
    // Model codes and table indexes are different things. Quibbo sits at index 11, yet 11 used as
    // a code is no model and gives -1.
    EXPECT_EQ(Model_Index(11), -1);
    EXPECT_EQ(SW_Codes[Model_Index(MODEL_QUIBBO)], QStringLiteral("SWQuibbo"));
    EXPECT_EQ(SW_Version(MODEL_QUIBBO), QStringLiteral("1.100"));
    EXPECT_TRUE(Doc_Code(MODEL_QUIBBO).isEmpty());
    EXPECT_EQ(SW_Version(MODEL_LUNTAR), QStringLiteral("3.300"));
    EXPECT_EQ(Doc_Code(MODEL_KALVO), QStringLiteral("MNKalvo"));
    // SW_Descriptions is indexed with MODEL_SULVO directly. This works because, for models 0 to
    // 10, a model's code equals its index.
    EXPECT_EQ(SW_Descriptions[MODEL_SULVO], QStringLiteral("J1939 / PROFIBUS Slave - Converter"));
    EXPECT_EQ(SW_Codes_Check[10], QStringLiteral("SWCobrin"));
}

// Every model's row of the model table, and the arrays and lookups read from it.
TEST_F(SharedState, EveryModelsTextsComeFromItsRowOfTheModelTable)
{
    const struct {
        int model;
        const char* name;
        const char* code;
        const char* description;
        const char* version;
        const char* doc;
    } rows[] = {
        {MODEL_PELMO, "Pelmo", "SWPelmo", "J1939 / Modbus Slave - Converter", "1.101", "MNPelmo"},
        {MODEL_BRELIX, "Brelix", "SWBrelix", "J1939 / Modbus TCP Slave - Converter", "1.001", "MNBrelix"},
        {MODEL_DASKEL, "Daskel", "SWDaskel", "J1939 / Modbus TCP Master - Converter", "1.204", "MNDaskel"},
        {MODEL_MIRKEL, "Mirkel", "SWMirkel", "J1939 / Ethernet - Converter", "1.100", "MNMirkel"},
        {MODEL_VENDRA, "Vendra", "SWVendra", "J1939 / CANopen - Converter", "1.100", "MNVendra"},
        {MODEL_KALVO, "Kalvo", "SWKalvo", "J1939 / Modbus Master - Converter", "1.402", "MNKalvo"},
        {MODEL_GARVO, "Garvo", "SWGarvo", "J1939 / CAN - Converter", "1.102", "MNGarvo"},
        {MODEL_LUNTAR, "Luntar", "SWLuntar", "J1939 / Modbus TCP Slave - Converter", "3.300", "MNLuntar"},
        {MODEL_SULVO, "Sulvo", "SWSulvo", "J1939 / PROFIBUS Slave - Converter", "1.000", "MNSulvo"},
        {MODEL_HESKAR, "Heskar", "SWHeskar", "J1939 / Ethernet - Converter", "2.001", "MNHeskar"},
        {MODEL_COBRIN, "Cobrin", "SWCobrin", "J1939 / CAN - Converter", "1.002", "MNCobrin"},
        {MODEL_QUIBBO, "Quibbo", "SWQuibbo", "J1939 / CAN - Converter", "1.100", ""},
    };
    // Lists_Every_Model fails if the rows leave out any model, so a model added later cannot slip
    // past the loop below.
    ASSERT_TRUE(Lists_Every_Model(Models_Of(rows)));
    // The arrays' order: index 0..10 for models 0..10, 11 for Quibbo.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(All_Models[i], r.model);
        EXPECT_EQ(Model_Index(r.model), i);
        EXPECT_EQ(Model_Name(r.model), QString::fromLatin1(r.name));
        EXPECT_EQ(SW_Codes[i], QString::fromLatin1(r.code));
        EXPECT_EQ(SW_Descriptions[i], QString::fromLatin1(r.description));
        EXPECT_EQ(SW_Version(r.model), QString::fromLatin1(r.version));
        EXPECT_EQ(Doc_Code(r.model), QString::fromLatin1(r.doc));
    }
    EXPECT_EQ(SW_Codes.size(), int(std::size(rows)));
    EXPECT_EQ(SW_Descriptions.size(), int(std::size(rows)));
    // The version query's codes: models 0..10, with the texts of SW_Codes; Quibbo has none.
    ASSERT_EQ(SW_Codes_Check.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(SW_Codes_Check[i], SW_Codes[i]) << i;
    EXPECT_TRUE(SW_Codes_Check[11].isEmpty());
    // Quibbo has no code of its own for the version query, so it queries as Pelmo. Luntar queries
    // as itself.
    EXPECT_EQ(Version_Query_Model(MODEL_QUIBBO), MODEL_PELMO);
    EXPECT_EQ(Version_Query_Model(MODEL_LUNTAR), MODEL_LUNTAR);
    // A code that is no model has no row and no texts; its version query is Pelmo's.
    for (int code : {-1, 11, 12, 1005, 1007}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Model_Index(code), -1);
        EXPECT_EQ(Find_Model(code), nullptr);
        EXPECT_TRUE(Model_Name(code).isNull());
        EXPECT_TRUE(SW_Version(code).isNull());
        EXPECT_TRUE(Doc_Code(code).isNull());
        EXPECT_EQ(Version_Query_Model(code), MODEL_PELMO);
    }
    // Indexing SW_Codes outside its range gives an empty text, as seen here with -1 and 12.
    EXPECT_TRUE(SW_Codes[-1].isEmpty());
    EXPECT_TRUE(SW_Codes[12].isEmpty());
}

// The build's model (its CMake setting) is the shared state's model at start and after a reset.
TEST_F(SharedState, TheBuildsModelIsTheModelAtStartAndAfterAReset)
{
    EXPECT_EQ(Build_Device_Model(), PLEXAR_BUILD_DEVICE_MODEL);
    EXPECT_GE(Model_Index(Build_Device_Model()), 0);
    EXPECT_EQ(Device_Model, Build_Device_Model());
    // Whichever model the build uses, this switches to a different one, so the check after the
    // reset can only pass if the reset restored it.
    Device_Model = Build_Device_Model() == MODEL_PELMO ? MODEL_QUIBBO : MODEL_PELMO;
    Reset_Shared_State();
    EXPECT_EQ(Device_Model, Build_Device_Model());
}
