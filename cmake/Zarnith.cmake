# Helpers shared by every area of the build.

# What a desktop session may set for its own programs, and no test takes: screen
# scaling, a font resolution, a platform theme or a widget style would change the sizes
# and the pictures the tests expect. (Set with: set_tests_properties(... PROPERTIES
# ENVIRONMENT_MODIFICATION "${ZARNITH_TEST_UNSET_DESKTOP}").)
set(ZARNITH_TEST_UNSET_DESKTOP
    "QT_SCALE_FACTOR=unset:;QT_SCREEN_SCALE_FACTORS=unset:;QT_AUTO_SCREEN_SCALE_FACTOR=unset:;QT_ENABLE_HIGHDPI_SCALING=unset:;QT_FONT_DPI=unset:;QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:")

# zarnith_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable, run headless by ctest from the program folder.
function(zarnith_test name)
    cmake_parse_arguments(ZT "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ZT_SOURCES})
    target_link_libraries(${name} PRIVATE ${ZT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${ZARNITH_BIN_DIR})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
        ENVIRONMENT_MODIFICATION "${ZARNITH_TEST_UNSET_DESKTOP}"
        TIMEOUT 600)
endfunction()

# zarnith_control(<Name> CORE_SOURCES ... ENTRY_SOURCES ... [LIBS ...] [EMBEDS <Control> ...])
# A control: a static core `<Name>_core` (white-box tests link it) and the shared
# library `lib<Name>.so` a host loads by program identifier. ENTRY_SOURCES hold the
# library's entry points (one ZARNITH_CONTROL_LIBRARY line, platform/com/entry.h).
# After each build the library is registered into <build>/bin/controls.reg by regctl.
# EMBEDS names the controls this one creates by program identifier, so that they are
# built and registered first. Only the entry points are exported from the library.
function(zarnith_control name)
    cmake_parse_arguments(ZC "" "" "CORE_SOURCES;ENTRY_SOURCES;LIBS;EMBEDS" ${ARGN})
    add_library(${name}_core STATIC ${ZC_CORE_SOURCES})
    target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core PUBLIC platform ${ZC_LIBS})
    set_target_properties(${name}_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    add_library(${name} SHARED ${ZC_ENTRY_SOURCES})
    target_link_libraries(${name} PRIVATE ${name}_core)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    foreach(embedded IN LISTS ZC_EMBEDS)
        add_dependencies(${name} ${embedded})
    endforeach()
    if(TARGET regctl)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND $<TARGET_FILE:regctl> $<TARGET_FILE:${name}>
            WORKING_DIRECTORY ${ZARNITH_BIN_DIR}
            COMMENT "Registering ${name}")
        add_dependencies(${name} regctl)
    endif()
endfunction()
