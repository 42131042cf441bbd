#pragma once

// Every public header of the library.

// kit
#include <vaxo/kit/data_type_extension.hpp>
#include <vaxo/kit/enumeration.hpp>
#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/kit/json_decode.hpp>
#include <vaxo/kit/measure_time_kit.hpp>
#include <vaxo/kit/record.hpp>
#include <vaxo/kit/record_json.hpp>
#include <vaxo/kit/text_table.hpp>
#include <vaxo/kit/utility_tool_kit.hpp>
#include <vaxo/kit/vaxo_logger.hpp>

// protocol
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/device_para.hpp>
#include <vaxo/protocol/device_type_classify.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/device_type_util.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/on_off_status.hpp>
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/production_id.hpp>
#include <vaxo/protocol/protocol_comm.hpp>
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>
#include <vaxo/protocol/trigger_para.hpp>
#include <vaxo/protocol/user_action_para.hpp>
#include <vaxo/protocol/week_mask.hpp>
#include <vaxo/protocol/week_mask_index.hpp>

// crypto
#include <vaxo/crypto/base64.hpp>
#include <vaxo/crypto/byte_array_utils.hpp>
#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/crypto/l2_data_cryptor.hpp>
#include <vaxo/crypto/multipart_hash.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/crypto/secret_settings.hpp>
#include <vaxo/crypto/sha256_pure.hpp>
#include <vaxo/crypto/sha512_pure.hpp>
#include <vaxo/crypto/sha_pure.hpp>
#include <vaxo/crypto/user_pwd_generator.hpp>

// creator
#include <vaxo/creator/add_action_cmd_return_type.hpp>
#include <vaxo/creator/additions_and_deletions_cmd_creator.hpp>
#include <vaxo/creator/config_cmd_creator.hpp>
#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/creator/gateway_cmd_creator.hpp>
#include <vaxo/creator/get_info_cmd_creator.hpp>
#include <vaxo/creator/linkage_cmd_creator.hpp>
#include <vaxo/creator/timer_cmd_creator.hpp>
#include <vaxo/creator/util.hpp>

// parser
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/parser/stick_package_handler.hpp>

// sdk
#include <vaxo/sdk/base_info.hpp>
#include <vaxo/sdk/command.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/controllable_appliance_info.hpp>
#include <vaxo/sdk/controllable_device_info.hpp>
#include <vaxo/sdk/default_action.hpp>
#include <vaxo/sdk/detectable_appliance_info.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>
#include <vaxo/sdk/detectable_device_info.hpp>
#include <vaxo/sdk/error_code.hpp>
#include <vaxo/sdk/main_thread.hpp>
#include <vaxo/sdk/parser.hpp>
#include <vaxo/sdk/parser_result.hpp>
#include <vaxo/sdk/timer_info.hpp>
#include <vaxo/sdk/user_action.hpp>
