#include "state/UComon.h"

#include "build_config.h"

#include <gtest/gtest.h>

class SharedState : public ::testing::Test {
protected:
    void TearDown() override { Reset_Shared_State(); }
};

TEST_F(SharedState, ProjectFilePathsFollowTheModel)
{
    Project_Folder = QStringLiteral("/conf/PROJECTS/Plant1");
    Device_Model = MODEL_LUNTAR;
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
    Set_Files();
    EXPECT_EQ(Project_Path(Project_File::ParGen), QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(Project_Path(Project_File::SDO_Client), QStringLiteral("/CANopen_Define_Client_SDO.xml"));
}

TEST_F(SharedState, ModelTable)
{
    EXPECT_EQ(Model_Index(MODEL_QUIBBO), 11);
    EXPECT_EQ(Model_Index(11), -1);
    EXPECT_EQ(SW_Codes[Model_Index(MODEL_QUIBBO)], QStringLiteral("SWQuibbo"));
    EXPECT_EQ(SW_Version(MODEL_QUIBBO), QStringLiteral("1.100"));
    EXPECT_TRUE(Doc_Code(MODEL_QUIBBO).isEmpty());
    EXPECT_EQ(SW_Version(MODEL_LUNTAR), QStringLiteral("3.300"));
    EXPECT_EQ(Doc_Code(MODEL_KALVO), QStringLiteral("MNKalvo"));
    EXPECT_EQ(SW_Descriptions[MODEL_SULVO], QStringLiteral("J1939 / PROFIBUS Slave - Converter"));
    EXPECT_EQ(SW_Codes_Check[10], QStringLiteral("SWCobrin"));
}

// The build's model (its CMake setting) is the shared state's model at start and after a reset.
TEST_F(SharedState, TheBuildsModelIsTheModelAtStartAndAfterAReset)
{
    EXPECT_EQ(Build_Device_Model(), PLEXAR_BUILD_DEVICE_MODEL);
    EXPECT_GE(Model_Index(Build_Device_Model()), 0);
    EXPECT_EQ(Device_Model, Build_Device_Model());
    Device_Model = Build_Device_Model() == MODEL_PELMO ? MODEL_QUIBBO : MODEL_PELMO;
    Reset_Shared_State();
    EXPECT_EQ(Device_Model, Build_Device_Model());
}
