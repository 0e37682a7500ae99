#include "compiler/records/can_family_input.h"

#include "compiler/core/compile_error.h"
#include "project/schema/project_schema.h"
#include "ground/xml_reader.h"

CAN_Family_Paths CAN_Family_Paths_For(int model, const QString& folder)
{
    const Project_Paths base = Project_Paths_For(model, folder);
    auto path = [&](Project_File f) { return Project_File_Path(model, f, folder); };
    CAN_Family_Paths p;
    p.ParGen = base.ParGen;
    p.J1939_Receive = base.J1939_Receive;
    p.J1939_Transmit = base.J1939_Transmit;
    p.SDO_Server_Read = path(Project_File::SDO_Server_Read);
    p.SDO_Server_Write = path(Project_File::SDO_Server_Write);
    p.CANopen_TPDO = path(Project_File::CANopen_TPDO);
    p.CANopen_RPDO = path(Project_File::CANopen_RPDO);
    p.SDO_Client = path(Project_File::SDO_Client);
    p.NodeGuard = path(Project_File::NodeGuard);
    p.NodeGuard_J1939 = path(Project_File::NodeGuard_J1939);
    p.CAN_Receive = path(Project_File::CAN_Receive);
    p.CAN_Transmit = path(Project_File::CAN_Transmit);
    return p;
}

void Check_Room(const Byte_Image& image, int pos, int entry_size, const QString& file_name, int file_rows, int written)
{
    if (pos < 0 || entry_size > image.Size() - pos)
        throw Compile_Error(Too_Many_Rows_Message(file_name, file_rows, written));
}
