// The project files' schema against its users: the open project's paths are the model's files
// in its folder, and every table editor (J1939 frames, raw CAN,
// CANopen, Modbus requests, DM1 alarms, register maps, server SDOs, five-frame tables) writes
// the root and the attributes, in column order, that the schema gives for the model; the
// general parameters file has the schema's root and, for every model, the element names below.

#include "compiler/core/project_input.h"
#include "compiler/models/models.h"
#include "editors/can/can_tables.h"
#include "editors/canopen/canopen_tables.h"
#include "editors/core/canopen_frames.h"
#include "editors/core/canopen_server_sdo.h"
#include "editors/core/register_map.h"
#include "editors/j1939/j1939_tables.h"
#include "editors/modbus_rtu/modbus_rtu_tables.h"
#include "editors/modbus_tcp/modbus_tcp_tables.h"
#include "project/ParGen_File.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "forms/message_box.h"
#include "state/ULanguage.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"
#include "tests/support/every_model.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

// Paths and names in failure messages as text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Checks that the project-file schema and its users agree. This covers the paths Set_Files gives,
// the file names of each model, the root and attribute order of each table editor, and the files
// that the map, SDO and five-frame savers write. It also covers the element names of the general
// parameters file and the bank files that the update dialogs name. Wherever a result depends on
// the model, the tests loop over All_Models with SCOPED_TRACE naming the case. Attribute lists are
// compared joined by spaces, so a failure prints the whole order. Tests set shared globals such as
// Device_Model and Project_Folder, which TearDown resets; Folder is compared only as text.
const QString Folder = QStringLiteral("/projects/Plant 1");

class ProjectSchema : public ::testing::Test {
protected:
    // TearDown also runs after a failed ASSERT, so a test that stops early still leaves the
    // globals reset.
    void TearDown() override { Reset_Shared_State(); }
};

TEST_F(ProjectSchema, TheOpenProjectsFilesAreTheModelsFilesInItsFolder)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Device_Model = model;
        Project_Folder = Folder;
        // Set_Files fixes the paths from Device_Model and Project_Folder as they are now; the end
        // of the loop shows that the paths do not follow Project_Folder on their own.
        Set_Files();
        EXPECT_EQ(Open_Project_Files().model, model);
        EXPECT_EQ(Open_Project_Files().folder, Folder);
        QStringList names;
        // Every Project_File value from 0 to Project_File_Count-1 must have a non-empty name for
        // every model.
        for (int f = 0; f < Project_File_Count; ++f) {
            const auto file = static_cast<Project_File>(f);
            const QString name = Project_File_Name(model, file);
            EXPECT_FALSE(name.isEmpty()) << f;
            EXPECT_EQ(Project_Path(file), Folder + "/" + name) << f;
            // The value type Project_Files gives the same path without reading the globals.
            EXPECT_EQ((Project_Files{model, Folder}.Path(file)), Folder + "/" + name) << f;
            names << name;
        }
        // removeDuplicates returns how many names it removed, so 0 means that all names are
        // distinct.
        EXPECT_EQ(names.removeDuplicates(), 0) << "two files of one project share a name";

        // The paths are those of the last Set_Files: a project opened later changes them.
        Project_Folder = QStringLiteral("/elsewhere");
        EXPECT_EQ(Project_Path(Project_File::ParGen), Folder + "/" + Project_File_Name(model, Project_File::ParGen));
        Set_Files();
        EXPECT_EQ(Project_Path(Project_File::ParGen), "/elsewhere/" + Project_File_Name(model, Project_File::ParGen));
    }
}

TEST_F(ProjectSchema, OnlyTheTwoVariantModelsUseTheVariantNamesAndOnlyDeviceTypeOneIsTheNewerDevice)
{
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        // Only these two models use the variant names, and Is_Newer_Variant is true for them only
        // with device type 1, and false for -1, 0 and 2.
        const bool variant = model == MODEL_LUNTAR || model == MODEL_HESKAR;
        EXPECT_EQ(Naming_For(model), variant ? Naming::Variant : Naming::Common);
        EXPECT_EQ(Project_File_Name(model, Project_File::J1939_Receive), variant ? "RCobDef.xml" : "J1939_Receive.xml");
        EXPECT_EQ(Project_File_Name(model, Project_File::Define_J1939_Tra), variant ? "TInfoCob.xml" : "Define_J1939_Tra.xml");
        EXPECT_EQ(Project_File_Name(model, Project_File::ParGen), "ParGen.xml");
        for (int device_type : {-1, 0, 1, 2})
            EXPECT_EQ(Is_Newer_Variant(model, device_type), variant && device_type == 1) << device_type;
    }
}

// One editor under check: its config builder for a model, the frame table whose schema it must
// match, and how that schema's naming is chosen for the model.
struct Editor_Case {
    const char* name;
    std::function<Grid_Editor_Config(int)> config;
    Frame_Table table;
    // Picks the naming the editor writes for a model, which may differ from the model's own
    // Naming_For.
    std::function<Naming(int)> naming;
};

// For editors whose file naming never depends on the model.
Naming Always_Common(int) { return Naming::Common; }
Naming Always_Variant(int) { return Naming::Variant; }
// The Vendra-type transmit editor: only Luntar's newer device writes the variant names
// (Heskar has no transmit frames).
Naming Luntar_Transmit(int model) { return model == MODEL_LUNTAR ? Naming::Variant : Naming::Common; }

// The editors build their columns, and their rules name them, by the schema's column enums
// (data column Col(c) is column c): a column whose enum drifts from the schema's attribute
// order, or an editor that lists its columns in another order, fails here.
void Expect_Table(const Grid_Editor_Config& cfg, const Table_Schema& schema)
{
    // The root and the attributes joined by spaces are compared, so the order counts and a failure
    // prints both lists.
    EXPECT_EQ(cfg.table.root, schema.root);
    EXPECT_EQ(cfg.table.Attributes().join(QLatin1Char(' ')), schema.attributes.join(QLatin1Char(' ')));
}

TEST_F(ProjectSchema, EveryFrameEditorWritesTheSchemasRootAndAttributesForEveryModel)
{
    // Each row pairs a builder with its table; the naming column shows which editors follow the
    // model and which are fixed to common or variant names.
    const Editor_Case cases[] = {
        {"receive", Receive_J1939_Config, Frame_Table::Receive, Naming_For},
        {"receive Daskel", Receive_J1939_Daskel_Config, Frame_Table::Receive, Always_Common},
        {"receive Vendra", Receive_J1939_Vendra_Config, Frame_Table::Receive_Vendra, Naming_For},
        {"transmit", Transmit_J1939_Config, Frame_Table::Transmit, Always_Common},
        {"transmit Daskel", Transmit_J1939_Daskel_Config, Frame_Table::Transmit_Daskel, Always_Common},
        {"transmit Vendra", Transmit_J1939_Vendra_Config, Frame_Table::Transmit_Vendra, Luntar_Transmit},
        {"transmit older Luntar", Transmit_J1939_Atmel_Luntar_Config, Frame_Table::Transmit_Luntar, Always_Variant},
    };
    for (const Editor_Case& c : cases) {
        for (int model : All_Models) {
            SCOPED_TRACE(std::string(c.name) + ", model " + std::to_string(model));
            // Built for each model, since a builder may choose its columns by model.
            const Grid_Editor_Config cfg = c.config(model);
            const Table_Schema& schema = Frame_Table_Schema(c.table, c.naming(model));
            Expect_Table(cfg, schema);
        }
    }
    // The CAN, PDO and node-guard editors take no model, so each is checked once.
    Expect_Table(Receive_CAN_Config(), CAN_Table_Schema(CAN_Table::Receive));
    Expect_Table(Transmit_CAN_Config(), CAN_Table_Schema(CAN_Table::Transmit));
    // PDO_Config needs a shared PDO_Frame_State; one fresh state serves both kinds here.
    const auto pdo_state = std::make_shared<PDO_Frame_State>();
    Expect_Table(PDO_Config(PDO_Kind::Transmit, pdo_state), CANopen_Table_Schema(CANopen_Table::TPDO));
    Expect_Table(PDO_Config(PDO_Kind::Receive, pdo_state), CANopen_Table_Schema(CANopen_Table::RPDO));
    // Node guarding has a table but no builder, so a default config is given only that table.
    Grid_Editor_Config node_guard;
    node_guard.table = Node_Guard_Table();
    Expect_Table(node_guard, CANopen_Table_Schema(CANopen_Table::Node_Guard));
}

TEST_F(ProjectSchema, EveryMasterRequestEditorWritesTheSchemasRootAndAttributes)
{
    Expect_Table(Modbus_Write_Request_Config(), Modbus_TCP_Table_Schema(Modbus_TCP_Table::Write_Request));
    // The read-request config takes a callback; any value serves, since only the root and the
    // attributes are compared.
    Expect_Table(Modbus_Read_Request_Config([] { return 2000; }), Modbus_TCP_Table_Schema(Modbus_TCP_Table::Read_Request));
    Expect_Table(Modbus_Read_Request_DM1_Config(), Modbus_TCP_Table_Schema(Modbus_TCP_Table::Read_Request_DM1));
    Expect_Table(Define_DM1_Config(), Modbus_TCP_Table_Schema(Modbus_TCP_Table::DM1_Alarms));
    // The Modbus RTU request configs take the model, so they are checked for each model.
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        Expect_Table(Kalvo_Read_Request_Config(model), Modbus_RTU_Table_Schema(Modbus_RTU_Table::Read_Request));
        Expect_Table(Kalvo_Write_Request_Config(model), Modbus_RTU_Table_Schema(Modbus_RTU_Table::Write_Request));
    }
}

// The file at path has the schema's root, the given number of rows, and the schema's
// attributes in its first row (a read keeps no attribute order).
void Expect_Written(const QString& path, const Table_Schema& schema, int rows = 1)
{
    // Reads the saved file back and compares the root, the row count, and the attribute names of
    // the first row only.
    const Xml_File read = Read_Table_File(path);
    EXPECT_EQ(read.root_name, schema.root);
    // A fatal check, so Row(0) is never taken from a read with too few rows.
    ASSERT_EQ(read.rows.size(), rows);
    QStringList written = read.Row(0).Attributes().keys();
    QStringList expected = schema.attributes;
    // Both lists are sorted, so the order lost in the read does not count.
    written.sort();
    expected.sort();
    EXPECT_EQ(written.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

// The register map editor writes, for every model, the root and the attributes (in order) of
// the map the model's frames use: Luntar its own pair, every other model the common pair.
TEST_F(ProjectSchema, TheRegisterMapEditorWritesTheSchemasRootAndAttributesForEveryModel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Frame_List frames(1);
    // One frame with one register entry, so the saved map has the single row that Expect_Written
    // expects by default.
    frames[0].Lista_Mod_Reg = {TMod_Reg{QStringLiteral("100"), 1, 2, 1}};
    for (const Map_Direction direction : {Map_Direction::Receive, Map_Direction::Transmit}) {
        const bool rx = direction == Map_Direction::Receive;
        for (int model : All_Models) {
            SCOPED_TRACE(std::string(rx ? "receive" : "transmit") + ", model " + std::to_string(model));
            // The schema table is chosen here apart from the editor, so Layout_For must make the
            // same choice for each model and direction.
            const Map_Table table = model == MODEL_LUNTAR ? (rx ? Map_Table::RInfoCob : Map_Table::TInfoCob)
                                                          : (rx ? Map_Table::Define_Rec : Map_Table::Define_Trans);
            const Table_Schema& schema = Map_Table_Schema(table);
            EXPECT_EQ(Map_Root_Name(Layout_For(direction, model)), schema.root);
            EXPECT_EQ(Map_Attributes(Layout_For(direction, model)).join(QLatin1Char(' ')), schema.attributes.join(QLatin1Char(' ')));
            // The same path is saved again for each case, so the one-row check also needs each
            // save to replace the file.
            const QString path = dir.filePath(QStringLiteral("map.xml"));
            ASSERT_TRUE(Save_Register_Map(direction, model, path, frames));
            Expect_Written(path, schema);
        }
    }
}

// The server SDO editors and the two five-frame editors (SDO client, node guarding) write the
// schema's roots and attributes; the SDO editors' row order is the schema's column order.
TEST_F(ProjectSchema, TheSDOAndFiveFrameEditorsWriteTheSchemasRootsAndAttributes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using namespace Server_SDO;
    SDO_Frame_List frames(1);
    TSDO sdo;
    sdo.Index = QStringLiteral("0x2000");
    sdo.SubIndex = QStringLiteral("1");
    // One frame with one SDO, so each saved file has exactly one row.
    frames[0].Lista_SDOs = {sdo};
    // Each direction's saved file is checked against its own server table.
    const std::pair<SDO_Direction, CANopen_Table> sdo_cases[] = {{SDO_Direction::Read, CANopen_Table::SDO_Server_Read},
                                                                 {SDO_Direction::Write, CANopen_Table::SDO_Server_Write}};
    for (const auto& [direction, table] : sdo_cases) {
        SCOPED_TRACE(direction == SDO_Direction::Read ? "read SDOs" : "write SDOs");
        const Table_Schema& schema = CANopen_Table_Schema(table);
        EXPECT_EQ(SDO_Root_Name(direction), schema.root);
        EXPECT_EQ(SDO_Attributes(direction).join(QLatin1Char(' ')), schema.attributes.join(QLatin1Char(' ')));
        const QString path = dir.filePath(QStringLiteral("sdo.xml"));
        ASSERT_TRUE(Save_SDO_File(direction, path, frames));
        Expect_Written(path, schema);
    }
    // Each five-frame layout is paired with the CANopen table it must match.
    const std::pair<Five_Frames_Layout, CANopen_Table> frame_cases[] = {
        {Client_SDO_Layout(), CANopen_Table::SDO_Client}, {Node_Guard_Frames_Layout(), CANopen_Table::Node_Guard_J1939}};
    for (const auto& [layout, table] : frame_cases) {
        SCOPED_TRACE(layout.root.toStdString());
        const Table_Schema& schema = CANopen_Table_Schema(table);
        const QString path = dir.filePath(QStringLiteral("frames.xml"));
        // The save result's ok flag must be set, and the file must hold Five_Frame_Count rows from
        // the default frames.
        ASSERT_TRUE(Save_Five_Frames(layout, path, Default_Frames()).ok);
        // Five_Frame_Rows keeps the written order, which the read-back loses, so the column order
        // is checked on these rows.
        const QList<Table_Row_Out> rows = Five_Frame_Rows(layout, Default_Frames());
        ASSERT_FALSE(rows.isEmpty());
        QStringList names;
        for (const auto& [name, value] : rows[0])
            names << name;
        EXPECT_EQ(names.join(QLatin1Char(' ')), schema.attributes.join(QLatin1Char(' ')));
        Expect_Written(path, schema, Five_Frame_Count);
    }
}

// The general parameters file's element names of every model in file order, written out: a
// name of the schema that drifts changes what the dialog writes and what the compiler and the
// description writers read.
TEST_F(ProjectSchema, TheGeneralParametersFileHasTheSchemasRootAndEveryModelsElementNames)
{
    // Compared as ordered lists, so a renamed, dropped or moved element of any model fails here.
    const QList<std::pair<int, QStringList>> expected = {
        {MODEL_PELMO,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_ModReg_TO", "J1939_PEER_TO_PEER", "J1939_Remote_Request",
          "J1939_RTR_Pri_Dest", "J1939_RTR_PGN1", "J1939_RTR_PGN2", "J1939_RTR_SA", "MODBUS_SLAVE_BAUDRATE",
          "MODBUS_SLAVE_PARITY", "MODBUS_SLAVE_IDDEVICE"}},
        {MODEL_BRELIX,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_ModReg_TO", "J1939_PEER_TO_PEER", "J1939_Device_ID",
          "MODBUS_TCP_SLAVE_IP1", "MODBUS_TCP_SLAVE_IP2", "MODBUS_TCP_SLAVE_IP3", "MODBUS_TCP_SLAVE_IP4",
          "MODBUS_TCP_SLAVE_SM1", "MODBUS_TCP_SLAVE_SM2", "MODBUS_TCP_SLAVE_SM3", "MODBUS_TCP_SLAVE_SM4",
          "MODBUS_TCP_SLAVE_EN_GAT", "MODBUS_TCP_SLAVE_GAT1", "MODBUS_TCP_SLAVE_GAT2",
          "MODBUS_TCP_SLAVE_GAT3", "MODBUS_TCP_SLAVE_GAT4", "MODBUS_TCP_SLAVE_Port"}},
        {MODEL_DASKEL,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "J1939_Send_DM1",
          "J1939_Stop_Send_Frames", "J1939_SSF_Num_Fails", "MODBUS_TCP_MASTER_IP1", "MODBUS_TCP_MASTER_IP2",
          "MODBUS_TCP_MASTER_IP3", "MODBUS_TCP_MASTER_IP4", "MODBUS_TCP_MASTER_SM1", "MODBUS_TCP_MASTER_SM2",
          "MODBUS_TCP_MASTER_SM3", "MODBUS_TCP_MASTER_SM4", "MODBUS_TCP_MASTER_EN_GAT",
          "MODBUS_TCP_MASTER_GAT1", "MODBUS_TCP_MASTER_GAT2", "MODBUS_TCP_MASTER_GAT3",
          "MODBUS_TCP_MASTER_GAT4", "MODBUS_TCP_MASTER_Port", "MODBUS_TCP_MASTER_TimeOut",
          "MODBUS_TCP_MASTER_CyclicDelay"}},
        {MODEL_MIRKEL,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "ETHERNET_IP1",
          "ETHERNET_IP2", "ETHERNET_IP3", "ETHERNET_IP4", "ETHERNET_SM1", "ETHERNET_SM2", "ETHERNET_SM3",
          "ETHERNET_SM4", "ETHERNET_EN_GAT", "ETHERNET_GAT1", "ETHERNET_GAT2", "ETHERNET_GAT3",
          "ETHERNET_GAT4", "ETHERNET_Port"}},
        {MODEL_COBRIN,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "CAN_Baudrate",
          "ETHERNET_IP1", "ETHERNET_IP2", "ETHERNET_IP3", "ETHERNET_IP4", "ETHERNET_SM1", "ETHERNET_SM2",
          "ETHERNET_SM3", "ETHERNET_SM4", "ETHERNET_EN_GAT", "ETHERNET_GAT1", "ETHERNET_GAT2",
          "ETHERNET_GAT3", "ETHERNET_GAT4"}},
        {MODEL_VENDRA,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "CANopen_ID",
          "CANopen_Baud", "CANopen_Set_Operational", "CANopen_Net_Operational", "CANopen_Delay",
          "CANopen_En_SDO_Client", "CANopen_SDO_Client_TimeOut", "CANopen_En_NodeGuard",
          "CANopen_NG_Send_Frames", "CANopen_NG_Time_Send_Frames"}},
        {MODEL_KALVO,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "MODBUS_MASTER_BAUDRATE",
          "MODBUS_MASTER_PARITY", "MODBUS_MASTER_STOPBITS", "MODBUS_MASTER_TimeOut",
          "MODBUS_MASTER_CyclicDelay"}},
        {MODEL_GARVO,
         {"J1939_BAUDRATE", "J1939_TIMEOUT", "J1939_PEER_TO_PEER", "J1939_Device_ID", "CAN_Baudrate"}},
        {MODEL_QUIBBO,
         {"J1939_BAUDRATE", "CAN_Baudrate", "CUSTOM_CAN_RX", "CUSTOM_CAN_TX", "CUSTOM_J1939_RX",
          "CUSTOM_J1939_TX1", "CUSTOM_J1939_TX2", "CUSTOM_CAN_TIMEOUT", "CUSTOM_J1939_TIMEOUT"}},
        {MODEL_LUNTAR,
         {"Device_Type", "BaudRateCAN", "CANType", "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "Filter_FECA",
          "TimeOut_FECA", "En_Rem_Req", "Pri_Des", "PGN1", "PGN2", "SA", "Enable_SFE", "Deley_FE",
          "J1939_Device_ID", "IP1", "IP2", "IP3", "IP4", "SN1", "SN2", "SN3", "SN4", "Enable_GAT", "GA1",
          "GA2", "GA3", "GA4", "PORT", "Write_J1939", "Enable_FUN", "WMR_in_Read"}},
        {MODEL_HESKAR,
         {"Device_Type", "BaudRateCAN", "CANType", "TimeOut_Data", "Peer_to_Peer", "Filter_FECA",
          "TimeOut_FECA", "J1939_Device_ID", "IP1", "IP2", "IP3", "IP4", "SN1", "SN2", "SN3", "SN4",
          "Enable_GAT", "GAT1", "GAT2", "GAT3", "GAT4", "PORT", "Protocol"}},
        {MODEL_SULVO,
         {"Can_Baud", "Can_TimeOut", "Can_Peer", "Filter_FECA", "TimeOut_FECA", "J1939_Device_ID", "Profi_ID",
          "Profi_Baud", "Profi_Module", "Profi_Send_J1939"}},
    };
    QList<int> listed;
    for (const auto& [model, names] : expected)
        listed << model;
    // A fatal check that the table's models pass Lists_Every_Model before any names are compared.
    ASSERT_TRUE(Lists_Every_Model(listed));
    for (const auto& [model, names] : expected) {
        SCOPED_TRACE(model);
        QStringList written;
        for (const ParGen_Element& e : ParGen_Elements(model))
            written << e.name;
        EXPECT_EQ(written, names);
        // The document built from the model's defaults, with false as the second argument, must
        // open with the Par_Gen root.
        EXPECT_TRUE(ParGen_Document(model, ParGen_Defaults(model, false)).startsWith("<Par_Gen>"));
    }
    // The root constant itself must spell Par_Gen.
    EXPECT_EQ(QString::fromLatin1(ParGen_Name::Root), QStringLiteral("Par_Gen"));
}

// The bank files the update dialogs name to the updaters (in their arguments and in the Ethernet
// updater's parameter file) are files the compiler writes for the model; a dialog that names
// the project's bank folder itself leaves the names to its updater.
struct Bank_Names_Named {
    QStringList files;   // the file names after the bank folder
    bool folder = false; // the bank folder itself was named
};

// Finds each place in the texts where the bin folder is followed by a slash, and takes what
// follows, up to a '<' or a '|', as a file name; an empty capture means that the folder itself was
// named. The '|' ends names in the joined arguments and the '<' ends them in the XML parameter
// file. With bin /p/bin, the text a|/p/bin/bank.bin|b adds bank.bin, and /p/bin/|x sets folder.
void Collect_Bank_Names(const QStringList& texts, const QString& bin, Bank_Names_Named& named)
{
    // escape keeps characters of the path, such as the dot and the space, from being read as regex
    // syntax.
    const QRegularExpression in_bin(QRegularExpression::escape(bin + '/') + "([^<|]*)");
    for (const QString& t : texts) {
        for (const QRegularExpressionMatch& m : in_bin.globalMatch(t)) {
            if (m.captured(1).isEmpty())
                named.folder = true;
            else
                named.files << m.captured(1);
        }
    }
}

TEST_F(ProjectSchema, EveryBankFileAnUpdateDialogNamesIsOneTheCompilerWritesForTheModel)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("program");
    const QString project = exe + "/PROJECTS/Plant 1";
    ASSERT_TRUE(QDir().mkpath(exe + "/MASTER"));
    // An empty project folder, which the compiler then compiles for each model.
    Write_Project_Folder(project, {});
    const QString bin = project + "/bin";
    Build_English_Texts();
    QStringList boxes;
    // Every message box is recorded and answered true, so none blocks; the list must still be
    // empty at the end.
    Set_Message_Hook([&boxes](Box_Kind, const QString& text, const QString&) {
        boxes << text;
        return true;
    });
    QSet<QString> named_anywhere;
    for (int model : All_Models) {
        SCOPED_TRACE(model);
        // Reset for each model so that nothing set by the previous model carries over, then the
        // folders are set again.
        Reset_Shared_State();
        Device_Model = model;
        Exe_Folder = exe;
        Master_Folder = exe + "/MASTER";
        Project_Folder = project;
        Set_Files();
        // The compile output lists the bank files written for this model; the names the dialogs
        // give must be among them.
        const Compile_Output compiled = Compile_Project(model, project);
        ASSERT_TRUE(compiled.ok) << compiled.error.toStdString();
        QStringList written;
        for (const Bank_File& f : compiled.files)
            written << f.name;

        // Every dialog the model's update can show; one that does not serve the model starts nothing.
        QStringList texts;
        // A dialog with an empty Update_Program does not serve the model and adds no text.
        const auto arguments = [&](auto& d) {
            if (!d.Update_Program().isEmpty())
                texts << d.Update_Arguments().join('|');
        };
        // Only the Ethernet updater's parameter file is read, and only when Compile_XML_Parameter
        // succeeds; it is removed each time, so a later dialog cannot read an earlier one's file.
        const auto parameter_file = [&](auto& d) {
            if (d.Update_Program().endsWith("/Ethernet_Update.exe") && d.Compile_XML_Parameter())
                texts << QString::fromUtf8(Read_Test_File(exe + "/Ethernet_Update.xml"));
            QFile::remove(exe + "/Ethernet_Update.xml");
        };
        // TFBoot is prepared for both form types, each in a dialog of its own.
        for (int form_type : {1, 2}) {
            TFBoot d;
            // The port folders point at paths in the temporary dir rather than the system's.
            d.Port_Folders.dev = dir.filePath("dev");
            d.Port_Folders.sys_tty = dir.filePath("sys");
            d.Prepare(form_type);
            arguments(d);
            parameter_file(d);
        }
        TFBootCAN can;
        can.Port_Folders.dev = dir.filePath("dev");
        can.Port_Folders.sys_tty = dir.filePath("sys");
        arguments(can);
        TFBootSer ser;
        ser.Port_Folders.dev = dir.filePath("dev");
        ser.Port_Folders.sys_tty = dir.filePath("sys");
        arguments(ser);
        TFBootTCP tcp;
        // The TCP dialog sets no port folders, and both its arguments and its parameter file are
        // read.
        arguments(tcp);
        parameter_file(tcp);

        Bank_Names_Named named;
        Collect_Bank_Names(texts, bin, named);
        // At least one dialog must name the bin folder, either as a file in it or as the folder
        // alone.
        EXPECT_TRUE(named.folder || !named.files.isEmpty()) << "no update dialog names the bank folder";
        for (const QString& name : named.files) {
            EXPECT_TRUE(written.contains(name)) << name.toStdString() << " is not among " << written.join(' ').toStdString();
            // Gathered across all models for the set check after the loop.
            named_anywhere << name;
        }
    }
    Set_Message_Hook(nullptr);
    // No message box appeared for any model.
    EXPECT_EQ(boxes, QStringList());
    // Every bank file but the serial updater's own two is named by some dialog.
    EXPECT_EQ(named_anywhere, (QSet<QString>{"bank.bin", "bank1.bin", "bank2.bin", "bank_k.bin", "bank_ESP32_1.bin",
                                             "bank_ESP32_2.bin"}));
    Build_English_Texts();
}

} // namespace
