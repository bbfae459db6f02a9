quarn_bench(bullet_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bullet.cpp MODULES quarn_bullet LIBS Quarn::bullet)
