# The tests of a build without the loopback server (the Windows build, or one without the
# network): GoogleTest built from Debian's sources in /usr/src/googletest (package googletest),
# and the test files that serve no page and keep no journal. Each test program runs whole under ctest (through wine when
# cross-built), so that a program costs one start of the emulator.
include_guard(GLOBAL)

set(VELMORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELMORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Per test folder, the files that need neither the network nor the journal.
set(VELMORA_OFFLINE_TESTS_text
    gbk_table_test letter_case_test marker_cursor_test marker_search_test text_between_test text_primitives_test)
set(VELMORA_OFFLINE_TESTS_form desktop_test program_file_test)
set(VELMORA_OFFLINE_TESTS_collect journal_none_test run_settings_record_test)
set(VELMORA_OFFLINE_TESTS_sellers
    credit_filter_test credit_level_test credit_page_test date_text_test date_window_test
    item_entry_test item_search_page_test shop_entry_test)
set(VELMORA_OFFLINE_TESTS_buyers chat_link_test nickname_scanner_test rating_pages_test)
set(VELMORA_OFFLINE_TESTS_export csv_field_test unicode_names_test whole_file_win_test)
set(VELMORA_OFFLINE_TESTS_update minisign_test release_vectors_test)
set(VELMORA_OFFLINE_TESTS_cli interrupts_win_test output_place_win_test row_output_test spreadsheet_format_test)
# With the network (WinHTTP on Windows), the web tests that need no server.
if(VELMORA_NETWORK)
    set(VELMORA_OFFLINE_TESTS_web
        cookie_header_test cookie_test http_date_test public_suffix_test transfer_replies_test)
endif()

function(velmora_keep_offline_tests out_var folder)
    set(kept)
    foreach(file IN LISTS ARGN)
        get_filename_component(name ${file} NAME_WE)
        if(name IN_LIST VELMORA_OFFLINE_TESTS_${folder})
            list(APPEND kept ${file})
        endif()
    endforeach()
    set(${out_var} ${kept} PARENT_SCOPE)
endfunction()
