# The Qt side: one library of every subsystem's qt/ folder, the program and the demo.
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets Test)
# Qt's test library tells every file that uses it the absolute folders of its sources and
# build (for QFINDTESTDATA, which no test here uses). Left out, so that the compilations of the
# window tests and the demo are the same in every clone and the compiler cache serves them.
get_target_property(VELMORA_QT_TEST_DEFINITIONS Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER VELMORA_QT_TEST_DEFINITIONS EXCLUDE REGEX "QT_TESTCASE_(BUILD|SOURCE)DIR")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${VELMORA_QT_TEST_DEFINITIONS}")
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

velmora_collect_window_sources(VELMORA_WINDOW_SOURCES)
file(GLOB VELMORA_WINDOW_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/qt/*.qrc)
if(VELMORA_WINDOW_SOURCES)
    add_library(velmora_window STATIC ${VELMORA_WINDOW_SOURCES} ${VELMORA_WINDOW_RESOURCES})
    target_link_libraries(velmora_window PUBLIC velmora_core Qt6::Widgets Qt6::WebEngineWidgets)
    velmora_precompile_headers(velmora_window ${VELMORA_WINDOW_HEADERS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/app/qt/velmora_main.cpp)
        add_executable(velmora app/qt/velmora_main.cpp)
        target_link_libraries(velmora PRIVATE velmora_window)
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/app/qt/demo_main.cpp AND TARGET velmora_market)
        # The demo's headless tour drives the window with the toolkit's test input events.
        file(GLOB demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/qt/demo/*.cpp)
        add_executable(velmora-demo app/qt/demo_main.cpp ${demo_sources})
        target_link_libraries(velmora-demo PRIVATE velmora_window velmora_market Qt6::Test)
    endif()
endif()
